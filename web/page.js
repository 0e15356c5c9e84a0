// The page's side of the game: the game's arguments from the page's address, the settings kept
// in the browser's storage, a data folder of the player's own, full screen and the pointer on a
// click, and the game held still while the page is hidden.
//
// The address takes: dir=NAME (a data folder opened from the page earlier, as --dir), and
// args=... (more of the game's options, space-separated, as on a command line: --play
// /pack/runs/m01.rec --summary /tmp/summary.txt). A run named under /pack/runs/ is fetched from
// runs/ beside the page first.
Module.noInitialRun = true;
Module.preRun = Module.preRun || [];

var KORVANE_HOME = '/home/web_user';
// config.dat and korvane.cfg: the pack's folder cannot be written, so the game keeps its
// settings here, in the player's settings folder.
var KORVANE_SETTINGS = KORVANE_HOME + '/.config';
var KORVANE_FOLDERS = KORVANE_HOME + '/folders';

function korvaneStatus(text) {
  var s = document.getElementById('status');
  if (s) s.textContent = text;
}

// Writes what is in memory of the kept folders to the browser's storage; `done`, when given, is
// called once it has. One write at a time: a call while one runs is taken by a write started
// after it, so that what changed in between is kept too.
var korvaneKeeping = false;
var korvaneKeepWaiting = null;
function korvaneKeep(done) {
  if (korvaneKeeping) {
    korvaneKeepWaiting = korvaneKeepWaiting || [];
    korvaneKeepWaiting.push(done);
    return;
  }
  korvaneKeeping = true;
  FS.syncfs(false, function (err) {
    if (err) console.warn('korvane: the settings could not be kept: ' + err);
    korvaneKeeping = false;
    var waiting = korvaneKeepWaiting;
    korvaneKeepWaiting = null;
    if (waiting) {
      korvaneKeep(function () {
        waiting.forEach(function (d) { if (d) d(); });
      });
    }
    if (done) done();
  });
}
// The game calls it when it has written korvane.cfg (a setting changed).
Module.korvaneKeep = korvaneKeep;

Module.preRun.push(function () {
  FS.mkdirTree(KORVANE_SETTINGS);
  FS.mkdirTree(KORVANE_FOLDERS);
  FS.mount(IDBFS, {}, KORVANE_SETTINGS);
  FS.mount(IDBFS, {}, KORVANE_FOLDERS);
  addRunDependency('korvane-storage');
  FS.syncfs(true, function (err) {
    if (err) console.warn('korvane: the kept settings could not be read: ' + err);
    removeRunDependency('korvane-storage');
  });
});

function korvaneArguments() {
  var q = new URLSearchParams(location.search);
  var args = [];
  var dir = q.get('dir');
  args.push('--dir', dir ? KORVANE_FOLDERS + '/' + dir.replace(/[\/]/g, '') : '/pack');
  var more = q.get('args');
  if (more) more.split(' ').forEach(function (a) { if (a) args.push(a); });
  return args;
}

// The recorded runs the arguments name, fetched into /pack/runs/ with the table of their seeds.
function korvaneFetchRuns(args) {
  var wanted = args.filter(function (a) { return a.indexOf('/pack/runs/') === 0; });
  if (wanted.length === 0) return Promise.resolve();
  wanted.push('/pack/runs/runs.tsv');
  FS.mkdirTree('/pack/runs');
  return Promise.all(wanted.map(function (path) {
    return fetch('runs/' + path.substring('/pack/runs/'.length)).then(function (r) {
      if (!r.ok) throw new Error(path + ': ' + r.status);
      return r.arrayBuffer();
    }).then(function (b) { FS.writeFile(path, new Uint8Array(b)); });
  }));
}

Module.onRuntimeInitialized = function () {
  var args = korvaneArguments();
  korvaneFetchRuns(args).catch(function (e) {
    console.warn('korvane: ' + e.message);
  }).then(function () {
    // The pack is the page's own: the game writes nothing beside it.
    FS.chmod('/pack', 365);
    korvaneStatus('');
    Module.korvaneStarted = true;
    callMain(args);
    // The first start writes config.dat; from then on what the game changes is kept as it goes.
    korvaneKeep();
    setInterval(korvaneKeep, 2000);
  });
};

// The game's last frame has run (Escape in the menu, a run shown to its end, a data file that
// would not open): what it wrote is kept, and the page says so.
Module.korvaneEnded = function (status) {
  korvaneKeep();
  korvaneStatus(status === 0 ? 'The game has ended.' : 'The game has ended (status ' + status + ').');
};

window.addEventListener('pagehide', function () { korvaneKeep(); });

// A data folder of the player's own: kept in the browser under its name, then played as --dir.
document.getElementById('folder').addEventListener('change', function (e) {
  var files = Array.prototype.slice.call(e.target.files);
  if (files.length === 0) return;
  var name = files[0].webkitRelativePath.split('/')[0];
  var root = KORVANE_FOLDERS + '/' + name;
  korvaneStatus('Reading ' + name + '…');
  try { FS.analyzePath(root).exists && korvaneRemove(root); } catch (err) { /* nothing there */ }
  Promise.all(files.map(function (f) {
    return f.arrayBuffer().then(function (b) {
      var path = KORVANE_FOLDERS + '/' + f.webkitRelativePath;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(b));
    });
  })).then(function () {
    korvaneKeep(function () {
      var q = new URLSearchParams(location.search);
      q.set('dir', name);
      location.search = q.toString();
    });
  });
});

function korvaneRemove(path) {
  var node = FS.stat(path);
  if (FS.isDir(node.mode)) {
    FS.readdir(path).forEach(function (n) {
      if (n !== '.' && n !== '..') korvaneRemove(path + '/' + n);
    });
    FS.rmdir(path);
  } else {
    FS.unlink(path);
  }
}

document.getElementById('pack').addEventListener('click', function () {
  var q = new URLSearchParams(location.search);
  q.delete('dir');
  location.search = q.toString();
});

document.getElementById('fullscreen').addEventListener('click', function () {
  Module.canvas.requestFullscreen();
});

// The game asks for the pointer when a mission starts; the browser grants it only in a click, and
// refuses a request made outside one (the lock then comes with the next click in the mission).
var korvaneRequestPointerLock = HTMLCanvasElement.prototype.requestPointerLock;
Module.canvas.requestPointerLock = function () {
  var asked = korvaneRequestPointerLock.apply(this, arguments);
  if (asked && asked.catch) asked.catch(function () {});
  return asked;
};

// A click on the game gives it the keys. In a mission the game holds the pointer itself (SDL asks
// the browser for the lock at the next click).
Module.canvas.addEventListener('click', function () { Module.canvas.focus(); });

// A hidden page holds the game still, whatever frames the browser still gives it: no pass runs
// until the page is shown again, and the steps then start again on a fresh beat.
document.addEventListener('visibilitychange', function () {
  if (!Module.korvaneStarted) return;
  if (document.visibilityState === 'hidden') Module.pauseMainLoop();
  else Module.resumeMainLoop();
});

#include "common/settings_file.h"

#include <cerrno>
#include <cstring>

#include "common/value_settings.h"

namespace korvane {

// Indexes into key_names, not virtual-key codes: W is 54 here but 0x57 there. A slot left out of
// the list would be zero-filled and so bound to UP.
const std::array<uint8_t, ACTION_COUNT> default_keys = {
    0,   // TURN UP: UP
    1,   // TURN DOWN: DOWN
    2,   // TURN LEFT: LEFT
    3,   // TURN RIGHT: RIGHT
    54,  // MOVE FORWARD: W
    50,  // MOVE BACK: S
    32,  // MOVE LEFT: A
    35,  // MOVE RIGHT: D
    16,  // WALK: TAB
    17,  // JUMP: SPACE
    49,  // RELOAD: R
    38,  // DROP WEAPON: G
    20,  // ZOOM: SHIFT
    55,  // FIRE MODE: X
    57,  // SWITCH WEAPON: Z
    23,  // WEAPON 1: 1
    24,  // WEAPON 2: 2
    18,  // FIRE: MOUSE L
};

void set_default_settings(Settings& settings) {
    for (int s = 0; s < ACTION_COUNT; ++s) settings.keys[s] = default_keys[s];
    for (const ValueSetting& v : value_settings) settings.*v.field = v.default_value;
    // Printed, not cleared: the bytes after the terminating zero stay as they were.
    std::snprintf(settings.player_name, sizeof settings.player_name, "%s", DEFAULT_PLAYER_NAME);
}

namespace {

// Bytes 0 to 17 are the keys, 18 to 23 the single values, and the name fills the rest up to byte
// 44.
constexpr size_t OFFSET_SENSITIVITY = 18;
constexpr size_t OFFSET_FULL_SCREEN = 19;
constexpr size_t OFFSET_SOUND = 20;
constexpr size_t OFFSET_BLOOD = 21;
constexpr size_t OFFSET_BRIGHTNESS = 22;
constexpr size_t OFFSET_INVERT_MOUSE = 23;
constexpr size_t OFFSET_PLAYER_NAME = 24;
static_assert(OFFSET_PLAYER_NAME + SETTINGS_NAME_SIZE == SETTINGS_FILE_SIZE);

// The offset must be below SETTINGS_FILE_SIZE, since the default branch takes whatever is left as
// name: offset 30 is player_name[6].
uint8_t byte_at(const Settings& s, size_t offset) {
    if (offset < OFFSET_SENSITIVITY) return s.keys[offset];
    switch (offset) {
        case OFFSET_SENSITIVITY:
            return s.sensitivity;
        case OFFSET_FULL_SCREEN:
            return s.full_screen;
        case OFFSET_SOUND:
            return s.sound;
        case OFFSET_BLOOD:
            return s.blood;
        case OFFSET_BRIGHTNESS:
            return s.brightness;
        case OFFSET_INVERT_MOUSE:
            return s.invert_mouse;
        default:
            return static_cast<uint8_t>(s.player_name[offset - OFFSET_PLAYER_NAME]);
    }
}

// Values are stored without a range check, so bytes that are read and written back come out the
// same.
void store_byte(Settings& s, size_t offset, uint8_t value) {
    if (offset < OFFSET_SENSITIVITY) {
        s.keys[offset] = value;
        return;
    }
    switch (offset) {
        case OFFSET_SENSITIVITY:
            s.sensitivity = value;
            break;
        case OFFSET_FULL_SCREEN:
            s.full_screen = value;
            break;
        case OFFSET_SOUND:
            s.sound = value;
            break;
        case OFFSET_BLOOD:
            s.blood = value;
            break;
        case OFFSET_BRIGHTNESS:
            s.brightness = value;
            break;
        case OFFSET_INVERT_MOUSE:
            s.invert_mouse = value;
            break;
        default:
            s.player_name[offset - OFFSET_PLAYER_NAME] = static_cast<char>(value);
            break;
    }
}

// The reason of a failure, joined from its parts.
void set_reason(char* reason, size_t reason_size, const char* a, const char* b, const char* c = "",
                const char* d = "") {
    // snprintf cuts a long reason to fit and still terminates it.
    if (reason == nullptr || reason_size == 0) return;
    std::snprintf(reason, reason_size, "%s%s%s%s", a, b, c, d);
}

}  // namespace

void settings_to_bytes(const Settings& settings, uint8_t out[SETTINGS_FILE_SIZE]) {
    for (size_t i = 0; i < SETTINGS_FILE_SIZE; ++i) out[i] = byte_at(settings, i);
}

void settings_from_bytes(Settings& settings, const uint8_t* bytes, size_t count) {
    // store_byte does not check its offset, so this clamp is what keeps a larger count inside the
    // name field.
    if (count > SETTINGS_FILE_SIZE) count = SETTINGS_FILE_SIZE;
    for (size_t i = 0; i < count; ++i) store_byte(settings, i, bytes[i]);
}

size_t read_settings_stream(std::FILE* file, Settings& settings) {
    uint8_t bytes[SETTINGS_FILE_SIZE];
    // With an element size of 1 the result counts bytes, so a 20-byte file gives 20. The rest of
    // the buffer is uninitialised and must not be passed on.
    const size_t count = std::fread(bytes, 1, sizeof bytes, file);
    settings_from_bytes(settings, bytes, count);
    return count;
}

bool settings_stream_unreadable(std::FILE* file, size_t count) {
    // An empty file has no error set and counts as readable; an error after some bytes is treated
    // as a short file.
    return count == 0 && std::ferror(file) != 0;
}

std::FILE* open_file_for_reading(const char* path, const char** why) {
    std::FILE* file = std::fopen(path, "rb");
    // errno is read at once, before another library call can change it.
    if (file == nullptr && why != nullptr) *why = std::strerror(errno);
    return file;
}

bool read_settings_file(const char* path, Settings& settings, FileOpener open) {
    std::FILE* file = open(path, nullptr);
    if (file == nullptr) return false;
    const size_t count = read_settings_stream(file, settings);
    // The error flag belongs to the open stream, so it must be asked for before fclose.
    const bool unreadable = settings_stream_unreadable(file, count);
    std::fclose(file);
    return !unreadable;
}

bool read_settings_or_defaults(const char* path, Settings& settings, FileOpener open) {
    // An empty file also counts as read: the result is true and the settings stay as the caller
    // had them, without defaults.
    if (read_settings_file(path, settings, open)) return true;
    set_default_settings(settings);
    return false;
}

const char* key_name_or_none(uint8_t index) {
    return index < KEY_CODE_COUNT ? key_names[index] : "NONE";
}

bool write_file_atomically(SettingsFiles& files, const char* path, const uint8_t* bytes, size_t size,
                           char* reason, size_t reason_size) {
    if (reason != nullptr && reason_size > 0) reason[0] = '\0';
    // Only a settings file is replaced: a device, a FIFO or a folder in its place stays as it is.
    if (const char* refusal = files.refusal_to_replace(path)) {
        set_reason(reason, reason_size, "cannot replace ", path, ": ", refusal);
        return false;
    }
    // Through a link to a settings file, the file it leads to is replaced and the link stays.
    char target[1024];
    if (files.link_target(path, target, sizeof target)) path = target;

    // The folder the file lives in: the temporary file goes there so the rename stays within
    // one file system, and the folder is synced after the rename.
    char folder[1024];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(folder, sizeof folder, ".");
    } else if (slash == path) {
        std::snprintf(folder, sizeof folder, "/");
    } else {
        const size_t length = static_cast<size_t>(slash - path);
        if (length >= sizeof folder) {
            set_reason(reason, reason_size, "the path is too long: ", path);
            return false;
        }
        std::memcpy(folder, path, length);
        folder[length] = '\0';
    }

    // How the folder is named in a reason.
    const char* shown_folder = slash == nullptr ? "the current folder" : folder;

    char temp[1100];
    if (std::strlen(path) + 40 > sizeof temp) {
        set_reason(reason, reason_size, "the path is too long: ", path);
        return false;
    }
    const unsigned tag = files.unique_tag();
    bool created = false;
    // A crash of an earlier run may have left a temporary file of the same name; step past it.
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        std::snprintf(temp, sizeof temp, "%s.%u-%d.tmp", path, tag, attempt);
        const CreateResult result = files.create_new(temp);
        if (result == CreateResult::FAILED) {
            set_reason(reason, reason_size, "cannot create a file in ", shown_folder, ": ",
                       files.error_text());
            return false;
        }
        created = result == CreateResult::CREATED;
    }
    if (!created) {
        set_reason(reason, reason_size, "cannot create a file in ", shown_folder,
                   ": too many temporary files left over");
        return false;
    }

    if (!files.write_all(bytes, size)) {
        set_reason(reason, reason_size, "cannot write to ", shown_folder, ": ", files.error_text());
        files.discard(temp);
        return false;
    }
    if (!files.sync_and_close()) {
        set_reason(reason, reason_size, "cannot write to ", shown_folder, ": ", files.error_text());
        files.discard(temp);
        return false;
    }
    if (!files.replace(temp, path)) {
        set_reason(reason, reason_size, "cannot replace ", path, ": ", files.error_text());
        files.discard(temp);
        return false;
    }
    files.sync_folder(folder);
    files.remove_stale_temporaries(path);
    return true;
}

bool write_settings_file(SettingsFiles& files, const char* path, const Settings& settings, char* reason,
                         size_t reason_size) {
    uint8_t bytes[SETTINGS_FILE_SIZE];
    settings_to_bytes(settings, bytes);
    return write_file_atomically(files, path, bytes, sizeof bytes, reason, reason_size);
}

}  // namespace korvane

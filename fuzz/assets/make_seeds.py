#!/usr/bin/env python3
"""Writes the small seed files of the asset fuzz targets into fuzz/corpus/<name>/.

Every seed is made here from scratch: tiny valid files of each variant the loaders know, so
the fuzzer starts from every branch. Run it again only to change the seeds.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def write(name, file_name, data):
    folder = os.path.join(ROOT, name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, file_name), "wb") as f:
        f.write(data)


# ---- BMP
def bmp(width, height, bits, pixels, compression=0, palette=(), masks=(), header=40, used=0):
    pal = b"".join(struct.pack("<BBBB", c & 255, (c >> 8) & 255, (c >> 16) & 255, 0) for c in palette)
    if header == 12:
        pal = b"".join(struct.pack("<BBB", c & 255, (c >> 8) & 255, (c >> 16) & 255) for c in palette)
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                           used, 0)
        if header > 40:
            extra = b"".join(struct.pack("<I", m) for m in masks)
            info += extra + b"\0" * (header - 40 - len(extra))
    mask_bytes = b"".join(struct.pack("<I", m) for m in masks) if header == 40 else b""
    offset = 14 + len(info) + len(mask_bytes) + len(pal)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + mask_bytes + pal + pixels


grey = [i * 0x111111 for i in range(16)]
write("bmp", "rgb24_3x2.bmp", bmp(3, 2, 24, bytes(range(9)) + b"\0\0\0" + bytes(range(9, 18)) + b"\0\0\0"))
write("bmp", "rgb24_topdown.bmp", bmp(2, -2, 24, bytes(range(6)) + b"\0\0" + bytes(range(6, 12)) + b"\0\0"))
write("bmp", "pal8_4x2.bmp", bmp(4, 2, 8, bytes([0, 1, 2, 3, 4, 5, 6, 7]), palette=grey[:8], used=8))
write("bmp", "pal4_5x1.bmp", bmp(5, 1, 4, bytes([0x12, 0x34, 0x50, 0]), palette=grey, used=16))
write("bmp", "pal1_9x2.bmp", bmp(9, 2, 1, bytes([0xA5, 0x80, 0, 0, 0x5A, 0x00, 0, 0]), palette=[0, 0xFFFFFF]))
write("bmp", "pal2_4x1.bmp", bmp(4, 1, 2, bytes([0x1B, 0, 0, 0]), palette=grey[:4], used=4))
write("bmp", "rle8_4x3.bmp", bmp(4, 3, 8, bytes([3, 5, 1, 9, 0, 0, 0, 2, 2, 0, 2, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1]),
                                 compression=1, palette=grey, used=16))
write("bmp", "rle4_5x2.bmp", bmp(5, 2, 4, bytes([5, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1]), compression=2,
                                 palette=grey, used=16))
write("bmp", "rgb16_565.bmp", bmp(2, 1, 16, bytes([0x00, 0xF8, 0xE0, 0x07]), compression=3,
                                  masks=(0xF800, 0x07E0, 0x001F)))
write("bmp", "rgb16_555.bmp", bmp(2, 1, 16, bytes([0x00, 0x7C, 0x1F, 0x00])))
write("bmp", "rgba32_v5.bmp", bmp(1, 1, 32, bytes([1, 2, 3, 4]), compression=3, header=124,
                                  masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
write("bmp", "rgb32_v4.bmp", bmp(1, 2, 32, bytes([1, 2, 3, 4, 5, 6, 7, 8]), header=108))
write("bmp", "os2_pal8.bmp", bmp(2, 1, 8, bytes([0, 1, 0, 0]), palette=[0xFF0000, 0x00FF00], header=12))

# ---- DDS
def dds(width, height, data, fourcc=b"DXT1", mips=0, pf_flags=4, bits=0, masks=(0, 0, 0, 0), caps2=0, dx10=b""):
    flags = 0x1007 | (0x20000 if mips else 0)
    header = struct.pack("<7I", 124, flags, height, width, 0, 0, mips) + b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, pf_flags, fourcc if fourcc else b"\0\0\0\0", bits, *masks)
    header += struct.pack("<5I", 0x1000, caps2, 0, 0, 0)
    return b"DDS " + header + dx10 + data


def dxt1(c0, c1, idx):
    return struct.pack("<HHI", c0, c1, idx)


def alpha_block(a0, a1, bits48):
    return bytes([a0, a1]) + bits48.to_bytes(6, "little")


write("dds", "dxt1_8x8_mips.dds", dds(8, 8, dxt1(0xF800, 0x001F, 0x1B1B1B1B) * 4 + dxt1(0x07E0, 0, 0) +
                                       dxt1(0xFFFF, 0, 0x55) + dxt1(0, 0xFFFF, 0xFF), mips=4))
write("dds", "dxt1_3colour.dds", dds(4, 4, dxt1(0x001F, 0xF800, 0xE4E4E4E4)))
write("dds", "dxt3_4x4.dds", dds(4, 4, bytes(range(0, 128, 16)) + dxt1(0xF800, 0x07E0, 0x12345678), b"DXT3"))
write("dds", "dxt5_5x9.dds", dds(5, 9, (alpha_block(255, 0, 0x123456789ABC) + dxt1(0xF800, 0x001F, 0x9C9C9C9C)) * 6,
                                  b"DXT5"))
write("dds", "bc4_4x4.dds", dds(4, 4, alpha_block(200, 10, 0xFEDCBA987654), b"ATI1"))
write("dds", "bc5_4x4.dds", dds(4, 4, alpha_block(200, 10, 0xFEDCBA987654) * 2, b"ATI2"))
write("dds", "a8r8g8b8_2x2_mips.dds", dds(2, 2, bytes(range(16)) + bytes([9, 8, 7, 6]), None, mips=2, pf_flags=0x41,
                                           bits=32, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)))
write("dds", "x8r8g8b8_2x1.dds", dds(2, 1, bytes(range(8)), None, pf_flags=0x40, bits=32,
                                      masks=(0xFF0000, 0xFF00, 0xFF, 0)))
write("dds", "r5g6b5_2x1.dds", dds(2, 1, bytes([0x00, 0xF8, 0x1F, 0x00]), None, pf_flags=0x40, bits=16,
                                    masks=(0xF800, 0x07E0, 0x001F, 0)))
write("dds", "r8g8b8_1x3.dds", dds(1, 3, bytes(range(9)), None, pf_flags=0x40, bits=24,
                                    masks=(0xFF0000, 0xFF00, 0xFF, 0)))
write("dds", "l8_2x2.dds", dds(2, 2, bytes([0, 85, 170, 255]), None, pf_flags=0x20000, bits=8, masks=(0xFF, 0, 0, 0)))
write("dds", "d3dfmt21_1x1.dds", dds(1, 1, bytes([1, 2, 3, 4]), struct.pack("<I", 21)))
write("dds", "dx10_bc1_4x4.dds", dds(4, 4, dxt1(0xF800, 0x001F, 0x1B1B1B1B), b"DX10",
                                      dx10=struct.pack("<5I", 71, 3, 0, 1, 0)))

# ---- .x meshes
NESTED = b"""xof 0303txt 0032
template Dummy { <11111111-2222-3333-4444-555555555555> DWORD x; }
Frame Outer {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 10,0,0,1;; }
  Frame Inner {
    Mesh Tri { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; }
    FrameTransformMatrix relative { 0,1,0,0, -1,0,0,0, 0,0,1,0, 0,5,0,1;; }
  }
}
Mesh Loose { 3; 1;2;3;, 4;5;6;, 7;8;9;; 1; 3;2,1,0;; }
"""
MATERIALS = b"""xof 0303txt 0032
// a quad and a triangle with normals, coordinates and three materials
Material Blue { 0;0;1;1;; 8; 1;1;1;; 0;0;0;; TextureFilename { "blue.bmp"; } }
Mesh Two {
  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;0;1e-1;;
  2; 4;0,1,2,3;, 3;0,3,4;;
  MeshNormals { 2; 0;0;1;, 1;0;0;; 2; 4;0,0,0,0;, 3;1,1,1;; }
  MeshTextureCoords { 5; 0;0;, 1;0;, 1;1;, 0;1;, 0.5;0.5;; }
  MeshMaterialList { 3; 1; 2;
    Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }
    { Blue }
    Material Green { 0;1;0;0.5;; 0; 0;0;0;; 0;0;0;; TextureFileName { "g.dds"; } }
  }
  VertexDuplicationIndices { 5; 5; 0,1,2,3,4;; }
}
"""


def xbin(doubles):
    fmt = "<d" if doubles else "<f"
    out = bytearray(b"xof 0303bin 0064" if doubles else b"xof 0303bin 0032")

    def name(s):
        out.extend(struct.pack("<HI", 1, len(s)) + s)

    def string(s):
        out.extend(struct.pack("<HI", 2, len(s)) + s + struct.pack("<H", 20))

    def ints(*v):
        out.extend(struct.pack("<HI", 6, len(v)) + b"".join(struct.pack("<I", x) for x in v))

    def floats(*v):
        out.extend(struct.pack("<HI", 7, len(v)) + b"".join(struct.pack(fmt, x) for x in v))

    def open_():
        out.extend(struct.pack("<H", 10))

    def close():
        out.extend(struct.pack("<H", 11))

    out.extend(struct.pack("<H", 31))  # a template, skipped
    name(b"Dummy")
    open_()
    out.extend(struct.pack("<H", 5) + bytes(range(16)) + struct.pack("<HH", 41, 1) + struct.pack("<I", 1) + b"x")
    out.extend(struct.pack("<HH", 20, 11))
    name(b"Frame"); name(b"Outer"); open_()
    name(b"FrameTransformMatrix"); open_(); floats(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1); close()
    name(b"Mesh"); open_(); ints(3); floats(1, 0, 0, 0, 1, 0, 0, 0, 1); ints(1, 3, 0, 1, 2)
    name(b"MeshNormals"); open_(); ints(1); floats(0, 0, 1); ints(1, 3, 0, 0, 0); close()
    name(b"MeshTextureCoords"); open_(); ints(3); floats(0, 0, 1, 0, 0, 1); close()
    name(b"MeshMaterialList"); open_(); ints(1, 1, 0)
    name(b"Material"); open_(); floats(1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0)
    name(b"TextureFilename"); open_(); string(b"t.bmp"); close()
    close(); close()
    close()
    close()
    return bytes(out)


def mszip(plain, split):
    header = bytearray(plain[:16])
    header[8:12] = b"tzip" if plain[8:12] == b"txt " else b"bzip"
    out = bytearray(header) + struct.pack("<I", len(plain))
    body = plain[16:]
    pos = 0
    while pos < len(body):
        chunk = body[pos:pos + split]
        dictionary = body[max(0, pos - 32768):pos]
        c = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=dictionary) if dictionary else zlib.compressobj(9, zlib.DEFLATED, -15)
        block = c.compress(chunk) + c.flush()
        out += struct.pack("<HH", len(chunk), len(block) + 2) + b"CK" + block
        pos += len(chunk)
    return bytes(out)


write("x_mesh", "nested_text.x", NESTED)
write("x_mesh", "materials_text.x", MATERIALS)
write("x_mesh", "binary32.x", xbin(False))
write("x_mesh", "binary64.x", xbin(True))
write("x_mesh", "compressed_binary.x", mszip(xbin(False), 100))
write("x_mesh", "compressed_text.x", mszip(MATERIALS, 200))

# ---- WAV
def chunk(cid, body):
    return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) & 1 else b"")


def fmt(tag, channels, rate, bits, extra=b""):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
    return chunk(b"fmt ", body)


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


write("wav", "pcm16_mono.wav", riff(fmt(1, 1, 22050, 16), chunk(b"data", struct.pack("<4h", 0, 1000, -1000, 32767))))
write("wav", "pcm8_stereo.wav", riff(fmt(1, 2, 11025, 8), chunk(b"data", bytes([128, 0, 255, 128, 10, 20]))))
write("wav", "chunks_around.wav", riff(chunk(b"junk", b"abc"), fmt(1, 1, 8000, 16), chunk(b"LIST", b"INFOxx"),
                                       chunk(b"data", struct.pack("<3h", 1, 2, 3)), chunk(b"id3 ", b"tag")))
write("wav", "data_first.wav", riff(chunk(b"data", bytes([1, 2, 3])), fmt(1, 1, 8000, 8)))
write("wav", "wfex18.wav", riff(fmt(1, 2, 44100, 16, struct.pack("<H", 0)), chunk(b"data", bytes(8))))
write("wav", "extensible.wav", riff(fmt(0xFFFE, 1, 44100, 16, struct.pack("<HHI", 22, 16, 4) + struct.pack("<H", 1) +
                                        bytes.fromhex("000000001000800000aa00389b71")), chunk(b"data", bytes(4))))
write("wav", "float32.wav", riff(fmt(3, 1, 44100, 32), chunk(b"data", struct.pack("<2f", 0.5, -0.5))))

/*
 * Serialises the markers and marker segments of a baseline JFIF file into the output buffer. Each
 * segment's length word counts itself and its payload but not the two marker bytes. The caller
 * chooses the order of the calls; the methods keep no state between them.
 */
#include "preview/jpeg/jpegsegmentwriter.h"

namespace tiz {

namespace {

enum Marker : std::uint8_t {
    kStartOfFrameBaseline = 0xC0,
    kDefineHuffmanTable = 0xC4,
    kStartOfImage = 0xD8,
    kEndOfImage = 0xD9,
    kStartOfScan = 0xDA,
    kDefineQuantTable = 0xDB,
    kApp0 = 0xE0,
    kComment = 0xFE,
};

constexpr int kSamplePrecision = 8;

}  // namespace

void JpegSegmentWriter::writeMarker(std::uint8_t code)
{
    out_.putByte(0xFF);
    out_.putByte(code);
}

void JpegSegmentWriter::writeStartOfImage()
{
    writeMarker(kStartOfImage);
}

void JpegSegmentWriter::writeJfifHeader()
{
    writeMarker(kApp0);
    // 16 = 2 for the length itself + 5 identifier bytes + 2 version bytes + 1 unit byte + 4
    // density bytes + 2 thumbnail-size bytes.
    out_.putWord(16);
    out_.putBytes(QByteArray("JFIF", 5));  // with its terminating 0 byte
    out_.putByte(1);  // version 1.01
    out_.putByte(1);
    out_.putByte(0);  // density unit: aspect ratio only
    // X and Y density of 1 and 1, read as a 1:1 pixel aspect ratio because the unit is 0.
    out_.putWord(1);
    out_.putWord(1);
    out_.putByte(0);  // no thumbnail
    out_.putByte(0);
}

void JpegSegmentWriter::writeComment(const QByteArray& text)
{
    writeMarker(kComment);
    // The length counts its own 2 bytes, which is why the text is limited to kMaxCommentBytes to
    // fit the 16-bit field.
    out_.putWord(static_cast<std::uint16_t>(text.size() + 2));
    out_.putBytes(text);
}

void JpegSegmentWriter::writeQuantTable(int number, const JpegQuantTable& table)
{
    writeMarker(kDefineQuantTable);
    // 2 length bytes + 1 precision/number byte + 64 one-byte values, so values() must yield
    // exactly 64 entries.
    out_.putWord(2 + 1 + 64);
    out_.putByte(static_cast<std::uint8_t>(number));  // 8-bit precision in the high half
    for (std::uint8_t value : table.values())
        out_.putByte(value);
}

void JpegSegmentWriter::writeFrameHeader(int width, int height,
                                         const std::vector<JpegComponent>& components)
{
    writeMarker(kStartOfFrameBaseline);
    // 8 = 2 length + 1 precision + 2 height + 2 width + 1 component count, plus 3 bytes per
    // component; three components give 17.
    out_.putWord(static_cast<std::uint16_t>(8 + 3 * components.size()));
    out_.putByte(kSamplePrecision);
    out_.putWord(static_cast<std::uint16_t>(height));
    out_.putWord(static_cast<std::uint16_t>(width));
    out_.putByte(static_cast<std::uint8_t>(components.size()));
    for (const JpegComponent& component : components) {
        out_.putByte(static_cast<std::uint8_t>(component.identifier));
        // Sampling factors are packed with H in the high nibble and V in the low one; H 2, V 2
        // gives 0x22.
        out_.putByte(static_cast<std::uint8_t>(component.h * 16 + component.v));
        out_.putByte(static_cast<std::uint8_t>(component.quantTable));
    }
}

void JpegSegmentWriter::writeHuffmanTable(int tableClass, int number, const JpegHuffmanTable& table)
{
    writeMarker(kDefineHuffmanTable);
    // 2 length bytes + 1 class/number byte + 16 per-length counts + one byte per symbol.
    out_.putWord(static_cast<std::uint16_t>(2 + 1 + 16 + table.symbols().size()));
    // Class in the high nibble and number in the low one; AC table 1 gives 0x11.
    out_.putByte(static_cast<std::uint8_t>(tableClass * 16 + number));
    for (std::uint8_t count : table.codesPerLength())
        out_.putByte(count);
    for (std::uint8_t symbol : table.symbols())
        out_.putByte(symbol);
}

void JpegSegmentWriter::writeScanHeader(const std::vector<JpegComponent>& components,
                                        const std::vector<int>& scan)
{
    writeMarker(kStartOfScan);
    // 6 = 2 length + 1 component count + 3 trailing bytes for spectral selection and
    // approximation, plus 2 bytes per component.
    out_.putWord(static_cast<std::uint16_t>(6 + 2 * scan.size()));
    out_.putByte(static_cast<std::uint8_t>(scan.size()));
    for (int index : scan) {
        const JpegComponent& component = components[index];
        out_.putByte(static_cast<std::uint8_t>(component.identifier));
        // DC and AC tables share the quantisation table's number
        out_.putByte(static_cast<std::uint8_t>(component.quantTable * 16 + component.quantTable));
    }
    out_.putByte(0);   // spectral selection 0..63
    out_.putByte(63);
    out_.putByte(0);   // no successive approximation
}

void JpegSegmentWriter::writeEndOfImage()
{
    writeMarker(kEndOfImage);
}

}  // namespace tiz

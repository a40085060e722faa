#pragma once

#include "preview/jpeg/jpegcomponent.h"
#include "preview/jpeg/jpeghuffmantable.h"
#include "preview/jpeg/jpegoutputbuffer.h"
#include "preview/jpeg/jpegquanttable.h"

#include <vector>

namespace tiz {

// Writes the markers and marker segments of a baseline JFIF file.
class JpegSegmentWriter
{
public:
    explicit JpegSegmentWriter(JpegOutputBuffer& out) : out_(out) {}

    void writeStartOfImage();
    // JFIF 1.01, aspect ratio 1:1, no thumbnail.
    void writeJfifHeader();
    // At most kMaxCommentBytes bytes.
    void writeComment(const QByteArray& text);
    void writeQuantTable(int number, const JpegQuantTable& table);
    void writeFrameHeader(int width, int height, const std::vector<JpegComponent>& components);
    // tableClass 0 for DC, 1 for AC.
    void writeHuffmanTable(int tableClass, int number, const JpegHuffmanTable& table);
    void writeScanHeader(const std::vector<JpegComponent>& components, const std::vector<int>& scan);
    void writeEndOfImage();

    // The length field counts itself: 65535 - 2.
    static constexpr int kMaxCommentBytes = 65533;

private:
    void writeMarker(std::uint8_t code);

    JpegOutputBuffer& out_;
};

}  // namespace tiz

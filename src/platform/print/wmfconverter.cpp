/*
 * Recognises Windows metafiles by their header and converts them to SVG text with libwmf's SVG
 * device, reading from and writing to memory. Any libwmf step that fails yields an empty result.
 */
#include "platform/print/wmfconverter.h"

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cstring>

namespace tiz::print {

bool WmfConverter::isMetafile(const QByteArray &bytes)
{
    // The standard header is 9 words, i.e. 18 bytes, so shorter data cannot be a metafile.
    if (bytes.size() < 18)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    // The placeable header opens with a fixed four-byte key.
    const bool placeable = b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A;
    // Standard header: type 1 (memory) or 2 (disk), header size 9 words.
    const bool standard = (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
    return placeable || standard;
}

QByteArray WmfConverter::toSvg(const QByteArray &wmf)
{
    wmfAPI *api = nullptr;
    wmfAPI_Options options;
    // Zeroed so that no option field holds stray bytes. Of the options, only the function field is
    // named by the flags.
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    // The flags also make libwmf ignore non-fatal errors and suppress its error and debug output.
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // Creation can fail after the API was allocated, and then it must still be released.
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray input = wmf;  // libwmf reads from a mutable buffer
    QByteArray svg;
    wmfD_Rect bbox;
    unsigned int width = 0;
    unsigned int height = 0;
    wmf_svg_t *device = WMF_SVG_GetData(api);
    // Opens the bytes, scans them for the bounding box, then sizes the picture at 72 dpi. If any
    // of these fails, the conversion is skipped and the result stays empty.
    if (wmf_mem_open(api, reinterpret_cast<unsigned char *>(input.data()), long(input.size()))
            == wmf_E_None
        && wmf_scan(api, 0, &bbox) == wmf_E_None
        && wmf_display_size(api, &width, &height, 72, 72) == wmf_E_None) {
        // The SVG device is given its output stream, bounding box and size before play, which
        // writes through it.
        device->out = wmf_stream_create(api, nullptr);  // a memory stream
        device->Description = const_cast<char *>("picture");
        device->bbox = bbox;
        device->width = width;
        device->height = height;
        device->flags |= WMF_SVG_INLINE_IMAGES;
        const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
        char *text = nullptr;
        unsigned long length = 0;
        // The text stays the API's: wmf_api_destroy() releases it.
        wmf_stream_destroy(api, device->out, &text, &length);
        // A failed play yields an empty result, even when part of the SVG was written.
        if (played && text)
            svg = QByteArray(text, qsizetype(length));
        wmf_mem_close(api);
    }
    // Runs on every path past creation and releases the stream text along with the API, after it
    // was copied into svg.
    wmf_api_destroy(api);
    return svg;
}

}  // namespace tiz::print

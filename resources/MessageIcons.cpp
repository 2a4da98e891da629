#include "resources/MessageIcons.h"

namespace {

const IconTable Tables[4] = {
#include "resources/MessageIconTables.inc"
};

} // namespace

const IconTable &MessageIconTable(int kind)
{
    static const IconTable none = [] {
        IconTable t;
        t.fill(colors::White);
        return t;
    }();
    return kind >= 0 && kind < 4 ? Tables[kind] : none;
}

QImage MessageIconImage(int kind)
{
    if (kind < 0 || kind > 3)
        return {};
    const IconTable &table = Tables[kind];
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            image.setPixel(i, j, ToQColor(table[size_t(i * 32 + j)]).rgb());
    // Drawn transparent: every pixel of the bottom-left pixel's colour is left out.
    const QRgb key = image.pixel(0, 31);
    for (int j = 0; j < 32; ++j) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(j));
        for (int i = 0; i < 32; ++i)
            if (line[i] == key)
                line[i] = qRgba(0, 0, 0, 0);
    }
    return image;
}

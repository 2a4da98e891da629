// Writes every picture of the program to PNG files, with enlarged copies of
// the small ones, so they can be looked at. Usage: render_pictures <folder>
#include "resources/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <functional>

int main(int argc, char *argv[])
{
    // Nothing is shown, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: render_pictures <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << '\n';
        return 1;
    }
    struct Picture {
        const char *name;
        std::function<QImage()> draw;
        bool transparentWhite;
    };
    const Picture pictures[] = {
        {"icon", ProgramIconImage, false}, {"splash", SplashPicture, false},
        {"help", HelpPicture, false},      {"choose-figure", ChooseFigureGlyph, true},
        {"close", CloseGlyph, true},       {"back", BackGlyph, true},
        {"next", NextGlyph, true},
    };
    int failures = 0;
    for (const Picture &picture : pictures) {
        QImage image = picture.draw();
        const QString base = folder + u'/' + QString::fromLatin1(picture.name);
        const auto save = [&](const QImage &img, const QString &path) {
            if (!img.save(path, "PNG")) {
                err << "cannot write " << path << '\n';
                ++failures;
            }
        };
        save(image, base + QStringLiteral(".png"));
        if (picture.transparentWhite)
            save(WithTransparentWhite(image), base + QStringLiteral("-transparent.png"));
        if (image.width() < 100) {
            // Nearest-neighbour enlargement, so every pixel stays visible.
            const int factor = 512 / image.width();
            save(image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation),
                 base + QStringLiteral("-x") + QString::number(factor) + QStringLiteral(".png"));
        }
    }
    return failures == 0 ? 0 : 1;
}

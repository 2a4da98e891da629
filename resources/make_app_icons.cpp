// The resources' build-time tool: writes the program's icon for the
// desktop's icon theme, nearest-neighbour scaled so its pixels stay crisp.
// make_app_icons <folder> <size>... gives <folder>/<size>x<size>/apps/bramvel.png
// for every size.
#include "resources/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 3) {
        err << "usage: make_app_icons <folder> <size>...\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage icon = ProgramIconImage();
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            err << "not a size: " << argv[i] << '\n';
            return 2;
        }
        const QString dir = folder + u'/' + QString::number(size) + u'x' + QString::number(size)
                            + QStringLiteral("/apps");
        const QString path = dir + QStringLiteral("/bramvel.png");
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(dir) || !scaled.save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}

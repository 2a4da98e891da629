// The program's pictures and its dialogs as drawn offscreen, each compared
// pixel for pixel with a reference image that a person has looked at
// (tests/pictures/NAME.png, as Qt 6.4 draws it; tests/pictures/qtX.Y/NAME.png
// where Qt X.Y and later draw it otherwise). When a drawing changes on
// purpose, BRAMVEL_UPDATE_PICTURES=1 makes this test write the new references
// of the running Qt instead; look at each, then commit them. The dialogs'
// texts are drawn in the window face as the test machine has it
// (fonts-liberation, which scripts/install-deps.sh installs).
#include "game/Game.h"
#include "resources/Pictures.h"
#include "testsupport/TestSupport.h"
#include "windows/HelpViewer.h"
#include "windows/OptionsDialog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QPushButton>
#include <QVersionNumber>
#include <QtTest>

#include <functional>

namespace {

using Drawing = std::function<QImage()>;

const QString kReferences = QStringLiteral(BRAMVEL_REFERENCE_PICTURES);
// The Qt whose drawings the references at the top of kReferences are.
const QVersionNumber kBaseQt(6, 4);

// The pixels that differ, outside `ignored`.
int DifferingPixels(const QImage &a, const QImage &b, const QRect &ignored)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!ignored.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

QString PictureIn(const QString &folder, const QString &name) { return folder + u'/' + name + QStringLiteral(".png"); }

// The folder of the references that the running Qt draws otherwise than the
// base set: qtMAJOR.MINOR.
QString RunningQtFolder()
{
    const QVersionNumber running = QLibraryInfo::version();
    return kReferences + QStringLiteral("/qt%1.%2").arg(running.majorVersion()).arg(running.minorVersion());
}

// The reference of a picture for the running Qt: the one of the newest set
// not newer than it that holds the picture, else the base set's.
QString ReferenceOf(const QString &name)
{
    const QVersionNumber running = QLibraryInfo::version();
    QString chosen = PictureIn(kReferences, name);
    QVersionNumber chosenVersion = kBaseQt;
    for (const QString &folder : QDir(kReferences).entryList({QStringLiteral("qt*")}, QDir::Dirs)) {
        const QVersionNumber version = QVersionNumber::fromString(folder.mid(2));
        const QString path = PictureIn(kReferences + u'/' + folder, name);
        if (version > chosenVersion && version <= running && QFile::exists(path)) {
            chosen = path;
            chosenVersion = version;
        }
    }
    return chosen;
}

// Writes the drawing as the running Qt's reference: into the base set under
// its Qt, else into the running Qt's own folder, and there only when it
// differs from the base set's outside `ignored`.
QString WriteReference(const QString &name, const QImage &drawn, const QRect &ignored)
{
    const QVersionNumber running = QLibraryInfo::version();
    if (running.majorVersion() == kBaseQt.majorVersion() && running.minorVersion() == kBaseQt.minorVersion()) {
        const QString path = PictureIn(kReferences, name);
        return drawn.save(path) ? path : QString();
    }
    const QString path = PictureIn(RunningQtFolder(), name);
    const QImage base = QImage(PictureIn(kReferences, name)).convertToFormat(QImage::Format_RGB32);
    if (base.size() == drawn.size() && DifferingPixels(base, drawn, ignored) == 0) {
        QFile::remove(path);
        return QStringLiteral("the base set's ") + PictureIn(kReferences, name);
    }
    QDir().mkpath(RunningQtFolder());
    return drawn.save(path) ? path : QString();
}

// The splash's author line is text in the system's sans face: its pixels
// follow the fonts installed, so the band that holds it is left out of the
// comparison and checked for what it must show.
const QRect kAuthorBand(0, 260, 400, 40);

QImage Drawn(const Drawing &draw) { return draw().convertToFormat(QImage::Format_RGB32); }

// The options dialog as its first opening shows it: the run's defaults, the
// speed of the first tick.
QImage OptionsDialogPicture()
{
    FakeClock clock;
    core::Game game(clock);
    QString chooserFolder;
    OptionsDialog dialog(game, chooserFolder);
    dialog.showValues(core::DefaultCubeColor, core::SpeedOfPeriod(core::DefaultTickPeriod), core::DefaultFieldSize,
                      core::DefaultFieldSize);
    return dialog.grab().toImage();
}

// The help viewer on one of its pages, counted from 1.
Drawing HelpViewerPicture(int page)
{
    return [page] {
        HelpViewer viewer;
        for (int i = 1; i < page; ++i)
            viewer.nextButton()->click();
        return viewer.grab().toImage();
    };
}

} // namespace

Q_DECLARE_METATYPE(Drawing)

class TestPictures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchesItsReference_data()
    {
        QTest::addColumn<Drawing>("draw");
        QTest::addColumn<QRect>("ignored");
        // The program's own pictures are drawn opaque: the buttons make white
        // transparent themselves.
        QTest::addColumn<bool>("opaque");
        QTest::newRow("icon") << Drawing(ProgramIconImage) << QRect() << true;
        QTest::newRow("splash") << Drawing(SplashPicture) << kAuthorBand << true;
        QTest::newRow("help") << Drawing(HelpPicture) << QRect() << true;
        QTest::newRow("choose-figure") << Drawing(ChooseFigureGlyph) << QRect() << true;
        QTest::newRow("close") << Drawing(CloseGlyph) << QRect() << true;
        QTest::newRow("back") << Drawing(BackGlyph) << QRect() << true;
        QTest::newRow("next") << Drawing(NextGlyph) << QRect() << true;
        QTest::newRow("options-dialog") << Drawing(OptionsDialogPicture) << QRect() << false;
        for (int page = 1; page <= 5; ++page)
            QTest::addRow("help-viewer-%d", page) << HelpViewerPicture(page) << QRect() << false;
    }
    void matchesItsReference()
    {
        QFETCH(Drawing, draw);
        QFETCH(QRect, ignored);
        QFETCH(bool, opaque);
        if (opaque)
            QVERIFY(!draw().hasAlphaChannel());
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const QString path = ReferenceOf(name);
        const QImage drawn = Drawn(draw);
        if (qEnvironmentVariableIntValue("BRAMVEL_UPDATE_PICTURES") == 1) {
            const QString written = WriteReference(name, drawn, ignored);
            QVERIFY2(!written.isEmpty(), qPrintable("cannot write the reference of " + name));
            QSKIP(qPrintable("the reference is " + written));
        }

        const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable("no reference picture " + path));
        const bool sameSize = drawn.size() == reference.size();
        const int differing = sameSize ? DifferingPixels(drawn, reference, ignored) : -1;
        if (differing != 0) {
            const QString shown = QDir::currentPath() + u'/' + name + QStringLiteral("-drawn.png");
            drawn.save(shown);
            const QString what = sameSize ? QStringLiteral("%1 pixels differ from").arg(differing)
                                          : QStringLiteral("the size differs from that of");
            QFAIL(qPrintable(QStringLiteral("%1 %2; the drawing is in %3").arg(what, path, shown)));
        }
    }

    void splashAuthorLine()
    {
        // Red text in the band, reaching to the right edge.
        const QImage image = Drawn(SplashPicture);
        int red = 0, right = 0;
        qint64 xs = 0;
        for (int y = kAuthorBand.top(); y <= kAuthorBand.bottom(); ++y) {
            for (int x = kAuthorBand.left(); x <= kAuthorBand.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 100 && c.blue() < 100) {
                    ++red;
                    xs += x;
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(red > 100);
        QVERIFY(right > 380);
        QVERIFY(xs / red > 200);
    }

    void glyphsShowWhiteAsTransparent()
    {
        const QImage glyph = WithTransparentWhite(NextGlyph());
        QVERIFY(glyph.hasAlphaChannel());
        QCOMPARE(qAlpha(glyph.pixel(0, 0)), 0);
        QCOMPARE(glyph.pixelColor(7, 14), QColor(0, 0, 255));
        // Only pure white: a white one step off stays as it is.
        QImage nearlyWhite(2, 1, QImage::Format_RGB32);
        nearlyWhite.setPixelColor(0, 0, QColor(255, 255, 254));
        nearlyWhite.setPixelColor(1, 0, QColor(255, 255, 255));
        const QImage out = WithTransparentWhite(nearlyWhite);
        QCOMPARE(out.pixelColor(0, 0), QColor(255, 255, 254));
        QCOMPARE(qAlpha(out.pixel(1, 0)), 0);
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"

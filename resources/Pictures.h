#pragma once
// The program's pictures, drawn in code after their descriptions.
#include <QImage>
#include <QString>

QImage ProgramIconImage(); // 48 x 48, opaque
QImage SplashPicture();    // 400 x 300
// The line the splash writes in its lower right corner.
QString SplashAuthorLine();
QImage HelpPicture(); // 63 x 63
// Button glyphs; their white background is transparent.
QImage ChooseFigureGlyph(); // 21 x 21, two blue cubes set diagonally
QImage CloseGlyph();        // 11 x 11, the ball
QImage BackGlyph();         // 15 x 15, green arrow up
QImage NextGlyph();         // 15 x 15, blue arrow down

// White made transparent, as the buttons show their glyphs.
QImage WithTransparentWhite(const QImage &image);

// grab_screen OUT.png [X Y WIDTH HEIGHT]: saves the X screen, or a part of it, as a picture.
// grab_screen --bands X Y WIDTH: prints how many pixels at the left and at the right end of the
// screen's row Y, from X over WIDTH, have that end's colour (the free bands beside a picture).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (argc == 5 && std::strcmp(argv[1], "--bands") == 0) {
        const int width = std::atoi(argv[4]);
        const QImage row = screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), width, 1)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
        if (row.width() != width || width < 2) {
            std::fprintf(stderr, "grab_screen: cannot grab the row\n");
            return 1;
        }
        int left = 0;
        while (left < width && row.pixel(left, 0) == row.pixel(0, 0))
            ++left;
        int right = 0;
        while (right < width && row.pixel(width - 1 - right, 0) == row.pixel(width - 1, 0))
            ++right;
        std::printf("%d %d\n", left, right);
        return 0;
    }
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: grab_screen OUT.png [X Y WIDTH HEIGHT]\n"
                             "       grab_screen --bands X Y WIDTH\n");
        return 2;
    }
    const QPixmap shot = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]),
                                                        std::atoi(argv[4]), std::atoi(argv[5]))
                                   : screen->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grab_screen: cannot grab or save %s\n", argv[1]);
        return 1;
    }
    return 0;
}

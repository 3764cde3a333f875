#pragma once

#include "picture_ahead.h"
#include "ui/fit/design_layout.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace valdorin::ui {

class FrameWatch;

// The welcome window ("Form2"): the title picture, "Nová hra" and "Načti hru". However it is
// closed, it says so with closed(); the load button then asks for the Load command as well.
class WelcomeWindow : public QWidget {
    Q_OBJECT
public:
    // title: the title picture decoded meanwhile (decodeTitleAhead), for the first showing.
    explicit WelcomeWindow(QWidget* parent = nullptr, std::unique_ptr<PictureAhead> title = {});

    // Starts decoding the title picture on a thread of its own: the start-up builds the windows
    // meanwhile, and the window's first showing takes it.
    static std::unique_ptr<PictureAhead> decodeTitleAhead();

    // "Nová hra" and Enter: closes the window.
    void chooseNewGame();
    // "Načti hru": closes the window, then asks for the Load command.
    void chooseLoad();

    // The factor by which the window is drawn (1: as designed).
    double contentScale() const { return layout_.scale(); }
    // The client area as designed.
    static constexpr QSize kDesignClient{1023, 672};

    // A key press first received by receiver (see KeyRouter); never takes it.
    bool handleKey(QWidget* receiver, QKeyEvent* event);

signals:
    // The window has closed (any way): the main window grows and a new game starts.
    void closed();
    // After closed(), from the load button: the saved game is to be loaded.
    void loadRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnScreen();
    // Lets go of the title picture while hidden.
    void releasePictures();
    // Lets go of the title picture, the native window and its backing store, and the fonts
    // only this window uses, while hidden.
    void release();

    QLabel* image_ = nullptr;
    std::unique_ptr<PictureAhead> titleAhead_; // until the first showing
    QPixmap title_;
    QPixmap titleDoubled_;
    DesignLayout layout_;
    FrameWatch* frameWatch_ = nullptr;
    QPushButton* newGameButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    bool styleCacheDropped_ = false;
    QPointer<QWidget> startCover_; // over the main window until the first game
};

} // namespace valdorin::ui

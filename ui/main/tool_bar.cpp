#include "tool_bar.h"

#include "key_commands.h"
#include "stored_pictures.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace valdorin::ui {

namespace {

struct ToolButton {
    const char* name;
    int left;
    int picture; // toolbarN.png
    KeyCommand command;
};
constexpr ToolButton kToolButtons[] = {
    {"nova", 0, 0, KeyCommand::NewGame},        {"Uloz", 47, 1, KeyCommand::Save},
    {"Nacti", 94, 2, KeyCommand::Load},         {"Staty", 149, 3, KeyCommand::Statistics},
    {"pauza", 204, 4, KeyCommand::TogglePause}, {"Konec", 385, 6, KeyCommand::Quit},
};
static_assert(std::size(kToolButtons) == std::tuple_size_v<decltype(ToolBar::buttons)>);

QFont pixelFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

ToolBar buildToolBar(QWidget* window) {
    ToolBar t;
    t.bar = new QWidget(window);
    t.bar->setObjectName(QStringLiteral("ToolBar"));
    t.bar->setGeometry(0, 0, 1298, 57);
    t.bar->setAutoFillBackground(true);

    for (size_t i = 0; i < std::size(kToolButtons); ++i) {
        const ToolButton& b = kToolButtons[i];
        auto* button = new QToolButton(t.bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(b.left, 2, 47, 51);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::TabFocus); // reached by Tab, not taken by a click
        button->setIconSize(QSize(40, 40));
        button->setToolTip(commandHint(b.command));
        t.buttons[i] = button;
    }
    t.button(KeyCommand::TogglePause)->setCheckable(true);

    const auto separator = [&t](const char* name, int left, int width) {
        auto* line = new QFrame(t.bar);
        line->setObjectName(QString::fromLatin1(name));
        line->setGeometry(left, 2, width, 51);
        return line;
    };
    for (QFrame* line : {separator("ToolButton3", 141, 8), separator("ToolButton2", 196, 8)}) {
        auto* mark = new QFrame(line);
        mark->setFrameStyle(QFrame::VLine | QFrame::Sunken);
        mark->setGeometry(3, 4, 2, 43);
    }
    separator("ToolButton1", 432, 818)
        ->setToolTip(QString::fromUtf8("Zde se zobrazují aktuální zprávy."));

    t.speedLabel = new QLabel(t.bar);
    t.speedLabel->setObjectName(QStringLiteral("rychlostl"));
    t.speedLabel->setGeometry(251, 2, 134, 51);
    t.speedLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    t.speedLabel->setFont(pixelFont(16));
    t.speedLabel->setToolTip(QString::fromUtf8("Nastavte rychlost běhu času"));
    return t;
}

QToolButton* ToolBar::button(KeyCommand command) const {
    for (size_t i = 0; i < std::size(kToolButtons); ++i)
        if (kToolButtons[i].command == command)
            return buttons[i];
    return nullptr;
}

QToolButton* ToolBar::button(const char* name) const {
    for (QToolButton* b : buttons)
        if (b && b->objectName() == QLatin1String(name))
            return b;
    return nullptr;
}

void ToolBar::showIcons() {
    for (size_t i = 0; i < std::size(kToolButtons); ++i)
        buttons[i]->setIcon(storedIcon(toolBarPicture(kToolButtons[i].picture)));
}

} // namespace valdorin::ui

#include "main_accessible.h"

#include "keyboard_play.h"
#include "main_window.h"
#include "news_list.h"

#include "model/building_facts.h"
#include "model/catalogue.h"
#include "model/game.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace valdorin::ui {

namespace {

// A lot is a button: pressing it (Enter, or a screen reader's press) opens its building menu.
class LotAccessible : public QAccessibleWidget {
public:
    explicit LotAccessible(LotImage* lot) : QAccessibleWidget(lot, QAccessible::Button) {}

    // Any lot can be given the keyboard (only the one under the cursor is a Tab stop).
    QStringList actionNames() const override {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        auto* lot = static_cast<LotImage*>(widget());
        auto* window = qobject_cast<MainWindow*>(lot->window());
        if (!window)
            return;
        if (name == pressAction() || name == showMenuAction())
            window->keyboardPlay()->openMenuOn({lot->col(), lot->row()});
        else if (name == setFocusAction())
            window->keyboardPlay()->focusLot({lot->col(), lot->row()});
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = true;
        return s;
    }
};

// The status bar, with its four panels; pressing it opens the statistics.
class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(StatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            emit static_cast<StatusBar*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// The newest message of the news list, told as a notification: a screen reader speaks one
// when it shows, whichever control has the keyboard. It draws nothing and takes no input.
class NewsNotice : public QWidget {
    Q_OBJECT
public:
    explicit NewsNotice(QWidget* list) : QWidget(list) {
        setObjectName(QStringLiteral("newsNotice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
};

QAccessibleInterface* mainWindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("valdorin::ui::NewsNotice"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    if (className == QLatin1String("valdorin::ui::LotImage"))
        return new LotAccessible(static_cast<LotImage*>(object));
    // The game's three windows are windows to a screen reader, not anonymous panels.
    if (className == QLatin1String("valdorin::ui::MainWindow") ||
        className == QLatin1String("valdorin::ui::StatsWindow") ||
        className == QLatin1String("valdorin::ui::WelcomeWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("valdorin::ui::StatusBar"))
        return new StatusBarAccessible(static_cast<StatusBar*>(object));
    return nullptr;
}

} // namespace

void installAccessibleRoles() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(mainWindowFactory);
}

void nameMainWindowControls(MainWindow& w) {
    installAccessibleRoles();
    const struct {
        const char* button;
        const char* name;
    } buttons[] = {{"nova", "Nová hra"},    {"Uloz", "Uložit hru"}, {"Nacti", "Načíst hru"},
                   {"Staty", "Statistiky"}, {"pauza", "Pauza"},     {"Konec", "Konec"}};
    for (const auto& b : buttons)
        if (QToolButton* button = w.toolButton(b.button))
            button->setAccessibleName(QString::fromUtf8(b.name));
    if (QWidget* bar = w.findChild<QWidget*>(QStringLiteral("ToolBar")))
        bar->setAccessibleName(QString::fromUtf8("Nástrojová lišta"));
    w.newsList()->setAccessibleName(QString::fromUtf8("Zprávy"));
    w.townStrip()->setAccessibleName(QString::fromUtf8("Město"));
    w.statusBar()->setAccessibleName(QString::fromUtf8("Stavový řádek"));
    w.statusBar()->setAccessibleDescription(
        QString::fromUtf8("Datum, peníze, obyvatelé a popularita; stiskem zobrazíte statistiky"));
    const char* panels[] = {"Datum", "Peníze", "Obyvatelé", "Popularita"};
    for (int i = 0; i < 4; ++i)
        w.statusBar()->panel(i)->setAccessibleDescription(QString::fromUtf8(panels[i]));
    w.speedBar()->setAccessibleDescription(
        QString::fromUtf8("Nastavte rychlost běhu času, 1 až 9"));
}

void describeLot(LotImage& lot, const LotContent& content) {
    const LotTag tag(content.tag);
    QString what;
    QString description = QString::fromStdString(content.hint);
    if (tag.isBuilt()) {
        if (const CatalogueEntry* entry = tag.building()) {
            what = QString::fromUtf8(entry->name);
            description = QString::fromStdString(buildingHint(*entry));
        } else {
            what = QString::fromStdString(content.hint);
        }
        if (!what.isEmpty())
            what[0] = what[0].toUpper();
    } else {
        what = QString::fromUtf8(content.tag.starts_with("bb") ? "zbořeniště" : "volná");
        description += QString::fromUtf8(" Klávesou Enter zvolíte budovu k postavení.");
    }
    // Columns 1 to 13 from the left, rows 1 to 8 from the top.
    const QString name =
        QString::fromUtf8("Parcela %1, %2: %3").arg(lot.col() + 1).arg(lot.row()).arg(what);
    if (lot.accessibleName() != name)
        lot.setAccessibleName(name);
    if (lot.accessibleDescription() != description)
        lot.setAccessibleDescription(description);
}

void nameSpeedControl(QScrollBar& control, const std::string& label) {
    // "Rychlost hry (9)" reads as "Rychlost hry 9".
    QString name = QString::fromStdString(label);
    name.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    if (control.accessibleName() != name)
        control.setAccessibleName(name);
}

void announceNews(QWidget& list, const std::string& newest) {
    if (!QAccessible::isActive())
        return;
    const QString text = QString::fromStdString(newest);
    list.setAccessibleDescription(text);
    auto* notice = list.findChild<NewsNotice*>();
    if (!notice)
        notice = new NewsNotice(&list);
    notice->setAccessibleName(text);
    // Showing it again is what a screen reader hears.
    notice->hide();
    notice->show();
}

} // namespace valdorin::ui

#include "main_accessible.moc"

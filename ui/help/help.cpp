#include "help.h"

#include "model/building_facts.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

// Resources of a static library must be registered by name, outside any namespace.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace valdorin::ui {

namespace {

constexpr QSize kHelpSize(760, 560);

// A topic's page is named after its keyword, with '_' for a space; any other keyword shows the
// main topic.
QUrl pageOf(const QString& keyword) {
    QString topic = QString::fromUtf8(kHelpMain);
    for (const char* known : {kHelpNews, kHelpStatistics, kHelpBuildings})
        if (keyword == QLatin1String(known))
            topic = keyword;
    return QUrl(QStringLiteral("qrc:/help/") + topic.replace(QLatin1Char(' '), QLatin1Char('_')) +
                QStringLiteral(".html"));
}

// The table of the buildings, made from the catalogue each time the page is read, so that it
// always shows the figures the game plays by.
QString buildingTable() {
    // Names and numbers stay on one line; only the headings wrap.
    auto cell = [](const std::string& text) {
        return QString::fromStdString(text).toHtmlEscaped().replace(QLatin1Char(' '), QChar::Nbsp);
    };
    // The popularity columns share one heading above their groups.
    QString html =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                       "<tr><th colspan=\"%1\"></th><th colspan=\"%2\">Popularita</th></tr>\n<tr>")
            .arg(kBuildingTableColumns - kPopularityCount)
            .arg(kPopularityCount);
    for (const std::string& heading : buildingTableHeader())
        html += QStringLiteral("<th>") + QString::fromStdString(heading).toHtmlEscaped() +
                QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const BuildingTableRow& row : buildingTableRows()) {
        html += QStringLiteral("<tr><td>") + cell(row[0]) + QStringLiteral("</td>");
        for (size_t i = 1; i < row.size(); ++i)
            html += QStringLiteral("<td align=\"right\">") + cell(row[i]) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>");
}

// Reads the pages from the resources and puts the generated table into the buildings page.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        const QVariant page = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource)
            return page;
        QString html = QString::fromUtf8(page.toByteArray());
        if (name.fileName() == QLatin1String("budovy.html"))
            return html.replace(QStringLiteral("<!-- tabulka budov -->"), buildingTable());
        // The topics tell how many buildings there are, as the catalogue has them.
        return html.replace(QStringLiteral("<!-- počet budov -->"),
                            QString::number(buildingTableRows().size()));
    }
};

// A window to a screen reader, which announces a window's title when it takes the keyboard; a
// plain widget would be an anonymous filler.
QAccessibleInterface* helpWindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("valdorin::ui::HelpWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

QString helpKeywordFor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant keyword = w->property("helpKeyword");
        if (keyword.isValid() && !keyword.toString().isEmpty())
            return keyword.toString();
    }
    return QLatin1String(kHelpMain);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    registerHelpResources();
    static bool roleInstalled = false;
    if (!roleInstalled) {
        QAccessible::installFactory(helpWindowFactory);
        roleInstalled = true;
    }
    setObjectName(QStringLiteral("napoveda"));
    setWindowTitle(QStringLiteral("Valdorin - Nápověda"));
    resize(kHelpSize); // wide enough for the table of buildings
    // An open help window must not keep the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("stranka"));
    browser_->setOpenLinks(true);
    // Break lines only between words, so that a table keeps its names and numbers whole.
    browser_->setWordWrapMode(QTextOption::WordWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void HelpWindow::showTopic(const QString& keyword) {
    topic_ = keyword;
    browser_->setSource(pageOf(keyword));
    show();
    raise();
    activateWindow();
}

namespace {

// Where a window of the given frame size goes to be centred over owner's frame, kept inside
// area (the available area of owner's screen).
QPoint centredOver(const QRect& owner, const QSize& frame, const QRect& area) {
    QPoint top = owner.center() - QPoint(frame.width() / 2, frame.height() / 2);
    top.setX(std::max(area.left(), std::min(top.x(), area.right() + 1 - frame.width())));
    top.setY(std::max(area.top(), std::min(top.y(), area.bottom() + 1 - frame.height())));
    return top;
}

// Puts the help, about to show, in the middle of owner, smaller where the screen is. A window
// manager's own placement would put it wherever it finds room; a Wayland compositor places it
// itself whatever it is told.
void placeOver(QWidget* help, const QWidget* owner) {
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerClient = owner->geometry();
    // The help gets the frame the owner has (it is not known before the help is shown).
    const QSize frame(ownerFrame.width() - ownerClient.width(),
                      ownerFrame.height() - ownerClient.height());
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : ownerFrame;
    help->resize(help->size().boundedTo(area.size() - frame).expandedTo(QSize(200, 150)));
    help->move(centredOver(ownerFrame, help->size() + frame, area));
}

} // namespace

HelpKey::HelpKey() = default;

HelpKey::~HelpKey() {
    // The help's own hiding, as it is destroyed, is no longer ours to follow.
    if (window_)
        window_->removeEventFilter(this);
    delete window_;
}

void HelpKey::belongTo(QWidget* parent) {
    if (window_->parentWidget() == parent)
        return;
    // A new parent hides a window; one that was open stays where it was.
    const bool shown = window_->isVisible();
    const QRect place = window_->geometry();
    // Above a window that stays on top only where it stays on top as well (a window manager
    // keeps a plain window below such a window, its own or not).
    window_->setParent(parent, Qt::Window | (parent->windowFlags() & Qt::WindowStaysOnTopHint));
    if (shown) {
        window_->setGeometry(place);
        window_->show();
    }
}

void HelpKey::close() {
    window_->close();
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide)
        return false;
    if (watched == host_ && window_ && owner_) {
        // The box is answered (the window on top goes) and takes its windows along: the help
        // stays, over the game.
        host_->removeEventFilter(this);
        host_ = nullptr;
        belongTo(owner_);
    } else if (watched == window_ && host_ && host_->isVisible()) {
        // Back to the box that waits for its answer (the window it came from), whichever
        // window the desktop would pick.
        host_->raise();
        host_->activateWindow();
        // A window manager may make its own choice once the help is gone, after the request (a
        // window on top is no choice of openbox's): the request follows it, once.
        auto* follow = new QObject(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, follow, [this, follow](QWindow* now) {
            if (!now)
                return;
            if (host_ && host_->isVisible() && now != host_->windowHandle())
                host_->activateWindow();
            follow->deleteLater();
        });
        QTimer::singleShot(1000, follow, [follow] { follow->deleteLater(); });
    }
    return false;
}

bool HelpKey::handleKey(QWidget* target, QKeyEvent* event) {
    // Escape closes the help, as it closes the statistics.
    if (event->key() == Qt::Key_Escape && window_ && target->window() == window_) {
        close();
        return true;
    }
    if (event->key() != Qt::Key_F1)
        return false;
    if (window_ && target->window() == window_)
        return false; // F1 inside the help itself keeps the page
    // It belongs to the game's first window, which the other windows belong to: the window
    // manager keeps it with the game's windows, and a Wayland compositor, which places every
    // window itself, opens it over them instead of beside them.
    if (!owner_) {
        QWidget* owner = target->window();
        while (owner->parentWidget())
            owner = owner->parentWidget()->window();
        owner_ = owner;
    }
    // A modal box blocks every window but its own: while one waits, the help is the box's, so
    // that it stands above the box and takes the keyboard. So it is a window that stays on top
    // of the others (the welcome window), which would cover it otherwise.
    QWidget* host = QApplication::activeModalWidget();
    if (host == window_)
        host = nullptr;
    if (!host && target->window() != window_ &&
        target->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        host = target->window();
    if (host != host_) {
        if (host_)
            host_->removeEventFilter(this);
        host_ = host;
        if (host)
            host->installEventFilter(this);
    }
    QWidget* parent = host ? host : owner_.data();
    // Built at the first F1: most games never open it, and it costs memory and start-up time.
    if (!window_) {
        window_ = new HelpWindow(owner_);
        window_->installEventFilter(this);
    }
    belongTo(parent);
    if (!window_->isVisible())
        placeOver(window_, owner_);
    // The first receiver is the focused control (or the window without one). F1 belongs to the
    // help alone, so it ends here instead of travelling on to the parents.
    window_->showTopic(helpKeywordFor(target));
    return true;
}

} // namespace valdorin::ui

#include "help.h"

#include "model/building_facts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library must be registered by name, outside any namespace.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace valdorin::ui {

namespace {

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
    setObjectName(QStringLiteral("napoveda"));
    setWindowTitle(QStringLiteral("Valdorin - Nápověda"));
    resize(760, 560); // wide enough for the table of buildings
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

HelpKey::HelpKey() = default;

HelpKey::~HelpKey() {
    delete window_;
}

bool HelpKey::handleKey(QWidget* target, QKeyEvent* event) {
    // Escape closes the help, as it closes the statistics.
    if (event->key() == Qt::Key_Escape && window_ && target->window() == window_) {
        window_->close();
        return true;
    }
    if (event->key() != Qt::Key_F1)
        return false;
    if (window_ && target->window() == window_)
        return false; // F1 inside the help itself keeps the page
    // Built at the first F1: most games never open it, and it costs memory and start-up time.
    if (!window_) {
        // It belongs to the game's first window, which the other windows belong to: the window
        // manager keeps it with the game's windows, and a Wayland compositor, which places
        // every window itself, opens it over them instead of beside them.
        QWidget* owner = target->window();
        while (owner->parentWidget())
            owner = owner->parentWidget()->window();
        window_ = new HelpWindow(owner);
    }
    // The first receiver is the focused control (or the window without one). F1 belongs to the
    // help alone, so it ends here instead of travelling on to the parents.
    window_->showTopic(helpKeywordFor(target));
    return true;
}

} // namespace valdorin::ui

#include "stats_window.h"

#include "backdrop_label.h"
#include "bevel_line.h"
#include "graph_hover.h"
#include "key_value_table.h"
#include "savings_captions.h"
#include "stats_accessible.h"

#include "model/building_facts.h"
#include "model/calendar.h"
#include "ui/fit/frame_font.h"
#include "ui/fit/screen_fit.h"
#include "ui/help/help_topics.h"
#include "ui/keys/held_keys.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <algorithm>
#include <functional>
#include <utility>

namespace valdorin::ui {

namespace {

// A table has as many rows as the texts that fill it.
template <size_t N> int rowsOf(std::array<std::string, N> StatisticsTexts::*) {
    return static_cast<int>(N);
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QFont pixelFont(const QFont& base, int pixels, bool bold = false) {
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QGroupBox* groupBox(QWidget* parent, const char* name, QRect geometry, const char* caption,
                    const char* hint) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setToolTip(QString::fromUtf8(hint));
    box->setFont(pixelFont(parent->font(), 16));
    return box;
}

} // namespace

StatsWindow::StatsWindow(Session& session, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session), texts_(initialStatisticsTexts()) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Valdorin - Statistiky"));
    // Escape closes the window whichever control has the focus; none of them takes it.
    auto* closeKey = new QAction(this);
    closeKey->setObjectName(QStringLiteral("Escape"));
    closeKey->setShortcuts(keySequencesHolding(Qt::Key_Escape, {}));
    connect(closeKey, &QAction::triggered, this, [this] {
        if (isVisible())
            close();
    });
    addAction(closeKey);
    setProperty("helpKeyword", QLatin1String(kHelpStatistics));
    // A narrow face at 11 pixels, so that the long Czech row texts fit their columns.
    QFont narrow(QStringLiteral("DejaVu Sans Condensed"));
    narrow.setPixelSize(11);
    setFont(frameFont(narrow));
    // The client area that the group boxes fill, at the window's place on the screen.
    resize(665, 769);
    move(347, 134);

    installStatisticsAccessibility();
    buildTables();
    buildGraph();
    buildSavings();
    showTexts();
    // Everything above is placed as designed; from here on the layout scales it to the window.
    layout_.capture(this);
    // Smaller, the tables would lose rows at the smallest text size.
    setMinimumSize(scaledSize(kDesignClient, kMinScale));
    frameWatch_ = new FrameWatch(this, [this] { placeOnScreen(); });
}

void StatsWindow::buildTables() {
    struct TableBox {
        const char* box;
        QRect boxGeometry;
        const char* caption;
        const char* hint;
        const char* table;
        QRect tableGeometry;
        int rows;
    };
    const TableBox boxes[] = {
        {"PENIZE",
         {0, 0, 329, 145},
         "Finance",
         "Statistiky vašeho předměstí co do finační stránky",
         "tblf",
         {16, 32, 297, 97},
         rowsOf(&StatisticsTexts::finance)},
        {"obyvatelstvo",
         {0, 152, 329, 145},
         "Obyvatelstvo a práce",
         "Statistiky vašeho předměstí ohledně obyvatel, práce, zaměstnanosti",
         "tblo",
         {16, 32, 297, 97},
         rowsOf(&StatisticsTexts::population)},
        {"POPULARITA",
         {344, 0, 257, 225},
         "Popularita",
         "Statistiky vašeho předměstí ohledně jak jste oblíben obecně, dle pohlaví a věkových "
         "kategorií",
         "tblp",
         // Wider than its first design, so that "Pokles ppularity za rok" keeps its room.
         {16, 24, 225, 193},
         rowsOf(&StatisticsTexts::popularity)},
    };
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const TableBox& s = boxes[i];
        QGroupBox* box = groupBox(this, s.box, s.boxGeometry, s.caption, s.hint);
        auto* table = new KeyValueTable(s.rows, box);
        table->setObjectName(QLatin1String(s.table));
        table->setGeometry(s.tableGeometry);
        table->setFont(font());
        table->setEnabled(false);
        // Named after its box: "Finance", "Obyvatelstvo a práce", "Popularita".
        table->setAccessibleName(box->title());
        tables_[i] = table;
    }

    QGroupBox* dateBox = groupBox(this, "DATUM", {344, 232, 257, 65}, "Datum",
                                  "Statistiky vašeho předměstí ohledně času - datum");
    // The date changes with every tick: only the label repaints, not the box behind it.
    dateLabel_ = new BackdropLabel(dateBox);
    dateLabel_->setObjectName(QStringLiteral("tbld"));
    // Wider than designed, and from the tables' left edge: the 19 spaces of the text take more
    // room in our font, and a small window keeps the font's legible size.
    dateLabel_->setGeometry(16, 32, 233, 13);
    dateLabel_->setFont(font());
}

void StatsWindow::buildGraph() {
    QGroupBox* graph = groupBox(this, "GRAF", {0, 304, 665, 361}, "Graf",
                                "Zobrazí graf vývoje zvolené veličiny za posledních 15 let");
    graphBox_ = graph;
    graphButtons_ = new QButtonGroup(this);
    graphButtons_->setExclusive(true);
    struct Button {
        const char* name;
        const char* caption;
        int top;
    };
    const Button buttons[] = {
        {"G1peniz", "Peníze", 96}, {"G2obyv", "Obyvatelé", 136}, {"G3pop", "Popularita", 176}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].caption), graph);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setGeometry(8, buttons[i].top, 121, 33);
        b->setFont(font());
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus); // reached by Tab, not taken by a click
        graphButtons_->addButton(b, i + 1);
    }
    connect(graphButtons_, &QButtonGroup::idClicked, this, &StatsWindow::showGraph);
    // A screen reader may toggle a button down without a click. (A click that puts a button
    // down then draws the same graph twice.)
    connect(graphButtons_, &QButtonGroup::idToggled, this, [this](int id, bool down) {
        // Beside its sunken look, which some styles make faint, the chosen button points at
        // its graph.
        graphButtons_->button(id)->setIcon(down ? style()->standardIcon(QStyle::SP_ArrowRight)
                                                : QIcon());
        if (down)
            showGraph(id);
    });

    auto* yAxis = new BevelLine(Qt::Vertical, graph);
    yAxis->setObjectName(QStringLiteral("osaY"));
    yAxis->setGeometry(150, 24, 9, 300);
    xAxis_ = new BevelLine(Qt::Horizontal, graph);
    xAxis_->setObjectName(QStringLiteral("osaX"));
    xAxis_->setGeometry(150, 196, 500, 16);

    auto label = [&](const char* name, QRect geometry) {
        auto* l = new QLabel(QLatin1String(name), graph);
        l->setObjectName(QLatin1String(name));
        l->setFont(font());
        l->move(geometry.topLeft());
        l->resize(geometry.size());
        return l;
    };
    max_ = label("max", {104, 24, 31, 20});
    min_ = label("min", {104, 304, 27, 20});
    new_ = label("new", {152, 328, 30, 20});
    old_ = label("old", {608, 328, 22, 20});

    for (int i = 0; i < 16; ++i) {
        auto* bar = new GraphBar(graph);
        bar->setObjectName(QStringLiteral("bar%1").arg(i));
        bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
        bar->setLineWidth(1);
        bar->setAutoFillBackground(true);
        bar->setGeometry(kGraphBarLeft + kGraphBarStep * i, 304, kGraphBarWidth, 0);
        bar->setAccessibleName(QString::fromUtf8("Sloupec grafu %1: nenakresleno").arg(i + 1));
        bars_[i] = bar;
    }
    new GraphHover(
        graph, [this](int bar) { return barHint(bar); },
        [this](const QRect& design) { return layout_.toScaled(design); });
}

void StatsWindow::buildSavings() {
    QGroupBox* box = groupBox(this, "usporY", {0, 672, 665, 97}, "Úsporná opatření",
                              "Nastavíte velikost Úsporných opatření");
    savings_ = new QSlider(Qt::Horizontal, box);
    savings_->setObjectName(QStringLiteral("uspor"));
    savings_->setGeometry(24, 32, 609, 25);
    savings_->setRange(-3, 3);
    savings_->setValue(session_.state().savingsLevel);
    savings_->setTickPosition(QSlider::TicksBelow);
    savings_->setTickInterval(1);
    savings_->setSingleStep(3);
    savings_->setPageStep(2);
    savings_->setToolTip(QStringLiteral(
        "Nastavte míru úsporných opatření. Čím více budete šetřit, tím budou menší vaše výdaje, "
        "ale klesne vám popularita a je větší pravděpodobnost nějaké nehody."));
    savings_->setAccessibleName(QString::fromUtf8("Úsporná opatření"));
    describeSavings(*savings_);
    connect(savings_, &QSlider::valueChanged, this, [this](int value) {
        session_.setSavings(value);
        describeSavings(*savings_);
    });

    // Made first, so that the captions keep clear of it.
    compromise_ = new QLabel(QStringLiteral("Kompromis"), box);
    compromise_->setObjectName(QStringLiteral("Label9"));
    compromise_->setGeometry(288, 64, 81, 17);
    compromise_->setFont(pixelFont(font(), 11, true));
    compromise_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    captions_ = new SavingsCaptions(
        QStringLiteral("Šetřit všude!       Šetřit, kde se dá        Myslet na úspory"
                       "                                   Úspory nejsou třeba      Bereme "
                       "kvalitu      Maximální luxus!"),
        savings_, compromise_, box);
    captions_->setObjectName(QStringLiteral("Label8"));
    captions_->setGeometry(8, 64, 645, 13);
    captions_->setFont(font());
    // "Kompromis" lies over the captions' line, in the gap left for it.
    compromise_->raise();
}

void StatsWindow::fitSavingsCaptions() {
    // "Kompromis" in bold at the legible size can be wider than its scaled label: it widens
    // about its middle, where the captions leave it room.
    QRect middle = compromise_->geometry();
    const int whole = compromise_->fontMetrics().horizontalAdvance(compromise_->text()) +
                      middle.width() - compromise_->contentsRect().width();
    if (middle.width() < whole) {
        middle.setLeft(middle.center().x() - whole / 2);
        middle.setWidth(whole);
        compromise_->setGeometry(middle);
    }
    // Captions that need two lines (a small window keeps a legible font) get the height for
    // them, down to the box's frame and, where that is too little, up to the slider.
    QRect r = captions_->geometry();
    const int need = captions_->twoLineHeight();
    if (r.height() >= need)
        return;
    const int bottom = captions_->parentWidget()->height() - 2;
    const int top = std::max(savings_->geometry().bottom() + 1, std::min(r.top(), bottom - need));
    const int moved = top - r.top();
    r.setTop(top);
    r.setBottom(std::min(top + need, bottom) - 1);
    captions_->setGeometry(r);
    compromise_->move(compromise_->x(), compromise_->y() + moved);
}

void StatsWindow::showTexts(const StatisticsTexts* shown) {
    const auto tablesOf = [](const StatisticsTexts& t) {
        return std::array<const std::string*, 3>{t.finance.data(), t.population.data(),
                                                 t.popularity.data()};
    };
    const auto rows = tablesOf(texts_);
    for (size_t t = 0; t < 3; ++t)
        for (int r = 0; r < tables_[t]->rowCount(); ++r)
            if (!shown || tablesOf(*shown)[t][r] != rows[t][r])
                tables_[t]->setRowText(r, qs(rows[t][r]));
    if (!shown || shown->date != texts_.date)
        dateLabel_->setText(qs(texts_.date));
}

void StatsWindow::refreshStatistics() {
    // Only the texts that changed since they were shown go to the tables (most stay as they
    // are from one tick to the next).
    StatisticsTexts shown = texts_;
    refreshStatisticsTexts(texts_, session_.state());
    showTexts(&shown);
}

void StatsWindow::showStatisticsTexts(const StatisticsTexts& texts) {
    // Row by row: only a text that changed is copied and shown (most stay as they are from one
    // frame to the next).
    const auto update = [this](auto& held, const auto& given, KeyValueTable* table) {
        for (int r = 0; r < int(held.size()); ++r)
            if (held[size_t(r)] != given[size_t(r)]) {
                held[size_t(r)] = given[size_t(r)];
                if (r < table->rowCount())
                    table->setRowText(r, qs(held[size_t(r)]));
            }
    };
    update(texts_.finance, texts.finance, tables_[0]);
    update(texts_.population, texts.population, tables_[1]);
    update(texts_.popularity, texts.popularity, tables_[2]);
    if (texts_.date != texts.date) {
        texts_.date = texts.date;
        dateLabel_->setText(qs(texts_.date));
    }
}

void StatsWindow::showSavingsLevel(int level) {
    // Loading has already applied the level to the model; only the slider follows.
    const QSignalBlocker block(savings_);
    savings_->setValue(level);
    describeSavings(*savings_);
}

QString StatsWindow::barHint(int bar) const {
    return graph_ ? qs(graphBarText(*graph_, bar)) : QString();
}

void StatsWindow::showGraph(int series) {
    const Graph g = graphOf(session_.state(), series);
    graph_ = g;
    auto setNumber = [](QLabel* label, int32_t n) {
        label->setText(QString::number(n));
        label->adjustSize(); // grows to the right like an auto-sized label
    };
    setNumber(min_, g.min);
    setNumber(max_, g.max);
    setNumber(new_, g.newYear);
    setNumber(old_, g.oldYear);
    for (QLabel* label : {min_, max_, new_, old_})
        layout_.keepNaturalSize(label);
    QRect axis = layout_.designGeometry(xAxis_);
    axis.moveTop(g.axisTop);
    layout_.setDesignGeometry(xAxis_, axis);
    xAxis_->setVisible(g.axisVisible);
    const QColor colour(g.colour.red, g.colour.green, g.colour.blue);
    for (size_t i = 0; i < bars_.size(); ++i) {
        QPalette pal = bars_[i]->palette();
        pal.setColor(QPalette::Window, colour);
        bars_[i]->setPalette(pal);
        layout_.setDesignGeometry(bars_[i], QRect(layout_.designGeometry(bars_[i]).x(),
                                                  g.bars[i].top, kGraphBarWidth, g.bars[i].height));
        bars_[i]->setAccessibleName(barHint(int(i)));
    }
}

void StatsWindow::placeOnScreen() {
    // The outer size 673 × 796 at 347, 134 holds this client area in the frame it was designed
    // with; on a smaller screen the window shrinks and moves just far enough to lie inside.
    placeOnPointerScreen(
        this, {kDesignClient, QPoint(347, 134), false}, [this](const WindowFit& fit) {
            // Only a screen too small for the smallest size makes it smaller.
            setMinimumSize(scaledSize(kDesignClient, std::min(kMinScale, fit.scale)));
            resize(fit.client);
        });
    frameWatch_->placed();
}

void StatsWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fitted to the screen or enlarged by the player: the design fills the window, in the
    // middle of a window wider than its shape.
    const double s = fillScale(kDesignClient, size());
    layout_.setShiftBelow(
        0, QPoint(std::max(0, width() - scaledSize(kDesignClient, s).width()) / 2, 0));
    layout_.apply(s);
    // A table too low for its rows at the smallest text size grows into the rest of its box.
    for (KeyValueTable* table : tables_) {
        const QWidget* box = table->parentWidget();
        QRect r = table->geometry();
        if (r.height() < table->closedUpHeight()) {
            r.setHeight(std::min(table->closedUpHeight(), box->height() - r.top() - 2));
            table->setGeometry(r);
        }
    }
    fitDate();
    fitSavingsCaptions();
}

void StatsWindow::fitDate() {
    // The date's run of spaces takes more room in a wider font (Debian 13's) than a small
    // window's date box has at the legible font size: then the right column, both of its boxes
    // alike, widens into the free band beside it, as far as the graph's right edge. Measured
    // with the widest of every digit, so that no later date needs more.
    const QFontMetrics fm = dateLabel_->fontMetrics();
    QChar widestDigit = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QChar(d);
    QString widest = qs(dateLabelText(kDaysPerYear - 1)); // two-digit day and month
    for (QChar& c : widest)
        if (c.isDigit())
            c = widestDigit;
    const int frame =
        dateLabel_->width() - dateLabel_->contentsRect().width() + 2 * dateLabel_->margin();
    const int need =
        std::max(fm.horizontalAdvance(widest), fm.horizontalAdvance(dateLabel_->text())) + frame;
    QWidget* dateBox = dateLabel_->parentWidget();
    const int room = graphBox_->geometry().right() - dateBox->geometry().right();
    const int grow = std::min(need - dateLabel_->width(), room);
    if (grow <= 0)
        return;
    for (QWidget* box : {tables_[2]->parentWidget(), dateBox})
        box->resize(box->width() + grow, box->height());
    dateLabel_->resize(dateLabel_->width() + grow, dateLabel_->height());
}

void StatsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Placed on its first showing; later showings keep the place the player gave it, as long
    // as it lies inside the screen.
    if (!event->spontaneous() &&
        (!placed_ || !availableArea(this).contains(framedGeometry(this)))) {
        placed_ = true;
        placeOnScreen();
    }
}

} // namespace valdorin::ui

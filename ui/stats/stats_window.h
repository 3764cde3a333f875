#pragma once

#include "model/statistics.h"
#include "session/session.h"
#include "ui/fit/design_layout.h"

#include <QWidget>
#include <array>
#include <optional>

class QButtonGroup;
class QKeyEvent;
class QFrame;
class QLabel;
class QSlider;

namespace valdorin::ui {

class SavingsCaptions;

class BackdropLabel;
class FrameWatch;
class KeyValueTable;

// The statistics window ("Form3"): the finance, population and popularity tables, the exact
// date, the history graph and the savings slider. It shows what the model computes; the only
// command it gives is the savings level.
class StatsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatsWindow(Session& session, QWidget* parent = nullptr);

    // Rewrites the tables and the date label from the game state (after every tick while shown).
    void refreshStatistics();
    // Shows texts computed elsewhere (at the last refresh) in the tables and the date label.
    void showStatisticsTexts(const StatisticsTexts& texts);
    // Moves the slider to the model's savings level without applying the savings effect again.
    void showSavingsLevel(int level);
    // Draws the graph of series 1 (money), 2 (population) or 3 (popularity).
    void showGraph(int series);

    const StatisticsTexts& texts() const { return texts_; }
    KeyValueTable* table(int index) const { return tables_[index]; }
    QSlider* savingsSlider() const { return savings_; }
    SavingsCaptions* savingsCaptions() const { return captions_; }
    QFrame* bar(int index) const { return bars_[index]; }

    // The factor by which the window's content is drawn (1: as designed).
    double contentScale() const { return layout_.scale(); }
    // The client area that the group boxes fill, as designed.
    static constexpr QSize kDesignClient{665, 769};
    // The smallest scale the window may be made (below it the tables lose rows), unless the
    // screen holds only less.
    static constexpr double kMinScale = 0.66;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitSavingsCaptions();
    void fitDate();
    void buildTables();
    void buildGraph();
    void buildSavings();
    // Shows texts_; with shown, only the texts that differ from it.
    void showTexts(const StatisticsTexts* shown = nullptr);
    // The year and value of a bar of the graph as last drawn; empty before the first drawing.
    QString barHint(int index) const;
    void placeOnScreen();

    Session& session_;
    StatisticsTexts texts_;
    std::array<KeyValueTable*, 3> tables_{};
    BackdropLabel* dateLabel_ = nullptr;
    QWidget* graphBox_ = nullptr;
    QButtonGroup* graphButtons_ = nullptr;
    QWidget* xAxis_ = nullptr;
    QLabel* min_ = nullptr;
    QLabel* max_ = nullptr;
    QLabel* new_ = nullptr;
    QLabel* old_ = nullptr;
    std::array<QFrame*, 16> bars_{};
    std::optional<Graph> graph_; // the graph as last drawn
    QSlider* savings_ = nullptr;
    SavingsCaptions* captions_ = nullptr;
    QLabel* compromise_ = nullptr;
    DesignLayout layout_;
    FrameWatch* frameWatch_ = nullptr;
    bool placed_ = false;
};

} // namespace valdorin::ui

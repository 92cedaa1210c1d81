// The grids of the fitting manager: item models over the fitting sets (the fittings on the pipe,
// the fitting database filtered to one size), the column tables, the header that paints the
// grid headers, and the delegate that draws the symbol column (the symbol, and the "USER"
// marker of a user fitting). No widget per cell: a database at full capacity opens at once.
#pragma once

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <span>
#include <vector>

class TFitting;
class TFittingSet;
class QComboBox;
class QTableView;

// One column of a grid: its header (translated when shown) and width in pixels; -1 hides it.
struct TFittingGridColumn {
    const char* Header;
    int Width;
};

// The description column takes the longest description of the standard fittings whole, in the
// grids and in the create strip's edit beside its clear button.
inline constexpr int FittingDescriptionWidth = 390;
// The fittings on the pipe: id, symbol, metric, imperial, description, position, K, quantity.
inline constexpr TFittingGridColumn FittingsOnPipeColumns[] = {
    {"", -1},
    {"Symbol", 60},
    {"Metric", 80},
    {"Imperial", 80},
    {"Description", FittingDescriptionWidth},
    {"Position", 70},
    {"K Value", 90},
    {"Qty", 70}};
// The fitting database: id, symbol, metric, imperial, description, K. The metric column holds
// the create strip's size box, as wide as the filter's.
inline constexpr TFittingGridColumn FittingDatabaseColumns[] = {
    {"", -1},
    {"Symbol", 60},
    {"Metric", 86},
    {"Imperial", 80},
    {"Description", FittingDescriptionWidth},
    {"K Value", 100}};

inline constexpr int FittingGridColumnId = 0;
inline constexpr int FittingGridColumnSymbol = 1;
inline constexpr int FittingsOnPipeColumnPosition = 5;
inline constexpr int FittingsOnPipeColumnKValue = 6;
inline constexpr int FittingsOnPipeColumnQuantity = 7;
inline constexpr int FittingGridRowHeight = 22;

// Row backgrounds of the fittings on the pipe.
inline constexpr QRgb EntryFittingRowColour = 0xFFF8FBFF;
inline constexpr QRgb ExitFittingRowColour = 0xFFFFFBF2;

// Roles beyond Qt's: the fitting's symbol index and whether it is a user fitting.
inline constexpr int FittingSymbolRole = Qt::UserRole + 1;
inline constexpr int FittingIsUserRole = Qt::UserRole + 2;

// The sum of the visible columns' widths.
int FittingGridWidth(std::span<const TFittingGridColumn> Columns);
// Header texts, widths, hidden id column, row and header heights, the symbol delegate and the
// header painter; single-row selection, no editing.
void SetUpFittingGrid(QTableView* Grid, std::span<const TFittingGridColumn> Columns,
                      bool KeepVerticalScrollBar);

// The K value as the grids show it: 4 decimals (the edit decimals of K values).
QString FittingKValueText(double KValue);

// The cells of one fitting common to both grids (columns 1 to 4), or an empty value.
QVariant FittingCellData(const TFitting& Fitting, bool IsUser, int Column, int Role);

class TFittingsOnPipeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TFittingsOnPipeModel(const TFittingSet& Set, QObject* Parent);
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // The set changed: every row anew.
    void Refresh();

private:
    const TFittingSet& set_;
};

class TFittingDatabaseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TFittingDatabaseModel(const TFittingSet& Set, QObject* Parent);
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    // One row per fitting of the database, in database order, whose MetricSize is this size.
    void Filter(int MetricSize);
    // The database id (1-based) of a row; 0 for a row outside the grid.
    int Id(int Row) const;

private:
    const TFittingSet& set_;
    std::vector<int> ids_; // row -> database id
};

// Paints a grid's column headers as the program's grids do (light grey, bold black text).
class TFittingGridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TFittingGridHeader(QWidget* Parent);

protected:
    void paintSection(QPainter* Painter, const QRect& Rect, int Section) const override;
};

// Draws the symbol cell: the symbol in the cell less 25 pixels on the right, and for a user
// fitting the yellow "USER" marker of 25 x 15 pixels at the cell's top right.
class TFittingSymbolDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override;
};

// The frame around a size box of the create strip: none at first, black once the box was
// changed, DodgerBlue while its list is dropped down.
class TComboBoxOutline : public QWidget {
    Q_OBJECT
public:
    explicit TComboBoxOutline(QComboBox* Box);
    void SetColour(QRgb Colour);
    // The colour drawn now (0 for none).
    QRgb DrawnColour() const { return dropped_ ? DroppedColour : colour_; }
    static constexpr QRgb DroppedColour = 0xFF1E90FF;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;

private:
    QRgb colour_ = 0;
    bool dropped_ = false;
};

// The clickable symbol of the create strip: the template's symbol centred.
class TFittingSymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TFittingSymbolButton(QWidget* Parent);
    void SetSymbol(int Index);
    int Symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    int symbol_ = -1;
};

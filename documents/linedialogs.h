#pragma once
// The add-goods and line dialog pair of the goods documents. An add-goods dialog searches the goods in two
// lists (by text, by category), stages one line per pick in 临时新增单据 through its line dialog and hands
// the staged lines to its caller at once; a line dialog takes price, quantity and batch of one line and
// writes it to the staged list, to the open document's lines, or to a line of a pending order. Each document
// kind derives its pair and adds what is particular to it (which lists, the expiry boxes or the batch stock).
#include "documents/documents.h"
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace kelb::ui {
class CurrencyEdit;
class DataGrid;
} // namespace kelb::ui
namespace kelb {
class TkelbDMForm;
}
namespace kelb::reference {
class CategoryTree;
}

namespace kelb::documents {

// Where a line dialog writes (its EditMode).
enum LineTarget {
    StagedLine = 1, // a row of 临时新增单据 (ADODS_tmpxzdj)
    WorkLine = 2,   // a row of the open document's 临时单据 (ADODS_tmpdj) and the caller's amount boxes
    OrderLine = 3,  // the current line of the selected pending order (ADOQ_djmxdjh) and that order's amounts
    ChargeLine = 4, // a row of 临时单据 of an itemised charge and its total and prepaid boxes
};

class LineDialog : public QDialog {
    Q_OBJECT
public:
    // enterMovesFocus: Enter moves on like Tab (FocusNextOnEnter); the sale line dialog leaves Enter alone.
    explicit LineDialog(QWidget* parent = nullptr, bool enterMovesFocus = true);

    int EditMode = 0;
    bool IsNewLine = false;
    Decimal OldLineTotal;
    // WorkLine and ChargeLine: the caller's amount-due and amount-paid boxes (the paid box follows the due
    // box).
    ui::CurrencyEdit* DueBox = nullptr;
    ui::CurrencyEdit* PaidBox = nullptr;
    // OrderLine: the pending list whose current row is the order (ADODS_dshjhd when not set), and what is
    // called after the order's line and amounts were written, to refresh the caller's views.
    db::Dataset* Orders = nullptr;
    std::function<void()> OrderChanged;

    QGroupBox* GroupBox1;
    QLabel* Label11;                 // 商品编号
    QLabel* Label12;                 // 商品名称
    QLabel* Label13;                 // 规格型号
    QLabel* Label14;                 // 单位
    QLabel* Label15;                 // 生产厂商
    QLabel* Label16;                 // 批准文号
    QLabel* Label17;                 // 当前库存
    QLabel* Label18;                 // 备注
    ui::CurrencyEdit* CurrencyEdit1; // price, three decimals
    QLineEdit* Edit1;                // quantity
    QLineEdit* Edit2;                // batch
    QPushButton* BitBtn1;            // 确定
    QPushButton* BitBtn2;            // 取消
    QTabWidget* PageControl1;
    ui::DataGrid* DBGrid1;

    // Reads the goods item through ADOQ_spbhxx and fills the labels (当前库存 is the caller's); false, with
    // nothing filled, when the item is no longer there.
    bool fillGoodsLabels(const QString& code, const QString& stockText);
    // Fills price, quantity and batch from the current row of a lines dataset (a work table or 单据明细).
    void fillFromLine(const db::Dataset& lines);

    // The dataset the target EditMode names.
    db::Dataset& targetLines() const;
    // The line as typed: labels, price box, quantity, trimmed batch, the line amount; `expiry` is the kind's.
    DocumentLine typedLine(const Decimal& quantity, const QString& expiry) const;
    // Writes the line to its target (append or rewrite; amounts corrected by new − OldLineTotal), then
    // closes.
    void writeLine(const DocumentLine& line);

    // Shows the dialog modally for a new line written to `editMode`'s target (no old amount).
    void showForNew(int editMode, ui::CurrencyEdit* due = nullptr, ui::CurrencyEdit* paid = nullptr);
    // Shows the dialog modally for a change of the current row of `lines`; the old amount is the row's
    // 总金额 (the staged list moves no amount box and keeps none).
    void showForChange(int editMode, const db::Dataset& lines, ui::CurrencyEdit* due = nullptr,
                       ui::CurrencyEdit* paid = nullptr);

protected:
    // The quantity box as a number; refuses a text that is not one (focus to the box).
    Decimal typedQuantity();
    void refuseAt(QWidget* box, const QString& text, int icon);
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    // "确定": the kind's checks and the write.
    virtual void save() = 0;
    // The dataset of the grid below, closed whenever the dialog closes.
    virtual db::Dataset* gridDataset() const = 0;
    // A captioned field beside the batch box (the expiry boxes, the batch stock strip).
    void addExtraRow(const QString& caption, QWidget* field);
    void setPriceCaption(const QString& caption);
    void setQuantityCaption(const QString& caption);

private:
    QLabel* m_priceCaption = nullptr;
    QLabel* m_quantityCaption = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_extraRow = 0;
};

// A line dialog that takes goods out of a warehouse batch: it shows the stock of the batch typed or chosen in
// its batch grid (ADOQ_phkcbhck) and keeps BatchStock and ExpiryText for its checks.
class BatchLineDialog : public LineDialog {
    Q_OBJECT
public:
    explicit BatchLineDialog(QWidget* parent = nullptr, bool enterMovesFocus = true);

    Decimal BatchStock;
    QString WarehouseName;
    QString ExpiryText;
    QLabel* Panel1; // "  当前库存：…    有效期至：…"

    // Leaving the batch box: LookupBatchStock for Label11's code, WarehouseName and the batch box.
    void lookupBatch();
    // A click on the batch grid: the batch box and the values from the grid's current row.
    void takeBatchRow();
    // Opens the batch grid for the code and WarehouseName and lays it out.
    void openBatchGrid(const QString& code);
    // Opens every grid of the dialog for the code (the batch grid; a kind may add its own).
    virtual void openGrids(const QString& code);
    // The proposed batch: the earliest expiry with non-zero stock in WarehouseName.
    void proposeBatch(const QString& code);
    // Shows a batch's values (found = false: nothing found).
    void showBatch(const Decimal& stock, const QString& expiry, bool found);

    // A new line of a goods item leaving or coming back to WarehouseName = `warehouse`: labels (当前库存 the
    // text given), the price given, quantity "1", the proposed batch, the grids opened; false, with nothing
    // shown, when the goods item is gone.
    bool prepareNewLine(const QString& code, const QString& stockText, const Decimal& price,
                        const QString& warehouse);
    // What 当前库存 shows for a line being changed.
    enum class StockShown { GoodsTotal, Warehouse };
    // A line being changed: labels from the goods item (当前库存 its total over all warehouses or its stock
    // in `warehouse`), price, quantity and batch from the current row of `lines`, ExpiryText the row's
    // 有效期至 and the batch's stock in `warehouse` looked up, the grids opened; false, with nothing shown,
    // when `lines` has no current row or the goods item is gone.
    bool prepareFromLine(const db::Dataset& lines, const QString& warehouse,
                         StockShown stock = StockShown::GoodsTotal);

protected:
    db::Dataset* gridDataset() const override;
    // "确定"'s batch checks: an empty quantity counts as 0, the batch must be given and WarehouseName must
    // hold it (a batch typed and not yet left is looked up as leaving the box would).
    void checkBatchHeld();
    // Runs the lookup again when the batch box changed since the values were last shown (the button was
    // pressed without leaving the box).
    void refreshStaleBatch();

private:
    QString m_shownBatch;
};

// The add-goods dialog shape. Lists: the grids of the tabs "商品清单" (DBGrid1) and "商品列表" (DBGrid2, with
// the category tree) over the datasets the kind binds; the staged grid over ADODS_tmpxzdj.
class AddGoodsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddGoodsDialog(QWidget* parent = nullptr);

    QString WarehouseName;
    // The caller's amount boxes when the staged lines go to an open document.
    ui::CurrencyEdit* DueBox = nullptr;
    ui::CurrencyEdit* PaidBox = nullptr;

    QLineEdit* Edit1; // search
    QTabWidget* PageControl1;
    reference::CategoryTree* TreeView1;
    ui::DataGrid* DBGrid1; // 商品清单
    ui::DataGrid* DBGrid2; // 商品列表
    ui::DataGrid* stagedGrid;
    QPushButton* BitBtn1; // 加入所选商品
    QPushButton* BitBtn2; // 修改
    QPushButton* BitBtn3; // 删除
    QPushButton* BitBtn4; // 确定
    QPushButton* BitBtn5; // 取消

    // Empties 临时新增单据, opens the staged grid, empties the search box, shows the first tab.
    void prepareStaged();
    // Esc and the close box: the lists are released and nothing is handed over.
    void reject() override;

protected:
    // The two searchable lists as bound now.
    db::Dataset* list1() const;
    db::Dataset* list2() const;
    void bindLists(db::Dataset* goodsList, db::Dataset* categoryList);
    // The search text applied to both lists (an empty text shows every row).
    void applySearch();
    // The pick of the current row of a grid's list; the kind opens its line dialog.
    virtual void pick(ui::DataGrid* grid) = 0;
    virtual void editStaged() = 0;
    // Hands the staged rows to the caller (the kind's transfer step); the dialog then releases and closes.
    virtual void handOver() = 0;
    // Unfilters and closes the lists this kind opened.
    virtual void releaseLists();
    // The grid of the tab shown (the pick of "加入所选商品").
    virtual ui::DataGrid* activeGrid() const;

    void closeEvent(QCloseEvent* event) override;
    // The staged grid is kept wide enough to show all its columns.
    void showEvent(QShowEvent* event) override;
    void finish(); // handOver then release and close
    void cancel(); // "取消": the save question when rows are staged
    // Appends the staged rows to the open document (序号 continued) and raises its amount boxes.
    void handOverToWorkLines();
    QLabel* m_hint = nullptr;
    QVBoxLayout* m_leftLayout = nullptr;
    QVBoxLayout* m_layout = nullptr;

private:
    db::Dataset* m_list1 = nullptr;
    db::Dataset* m_list2 = nullptr;
    bool m_released = false;
};

// The goods lists of an add-goods dialog over the goods with a stock row in one warehouse (:shck), and the
// column of the price a pick offers.
struct WarehouseGoodsLists {
    db::Dataset TkelbDMForm::*goods = nullptr;      // "商品清单"
    db::Dataset TkelbDMForm::*byCategory = nullptr; // "商品列表"
    QString priceColumn;                            // "参考进价", "预设售价"
};

// The add-goods dialog of a return: the goods the return's warehouse holds, a pick proposing the batch with
// the earliest expiry, and the staged lines handed to the return's work table and amount boxes.
class ReturnAddGoodsDialog : public AddGoodsDialog {
    Q_OBJECT
public:
    ui::DataGrid* DBGrid3; // 所选商品

    // The return form's opener: category tree, the warehouse lists for W, an empty staged list, the empty
    // search box, the first tab and WarehouseName = W. The caller gives its amount boxes.
    void prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid);

protected:
    ReturnAddGoodsDialog(WarehouseGoodsLists lists, QWidget* parent);
    // The kind's line dialog, a child of this dialog.
    virtual std::unique_ptr<BatchLineDialog> lineDialog() = 0;
    void pick(ui::DataGrid* grid) override;
    void editStaged() override;
    void handOver() override;

private:
    WarehouseGoodsLists m_lists;
};

// The goods lists of an add-goods dialog that offers every goods item or, with its check box, only those the
// warehouse holds: the data-module datasets and the command texts of the all-goods pair, and the column of
// the price a pick offers.
struct GoodsListSet {
    db::Dataset TkelbDMForm::*all = nullptr; // "商品清单", every goods item (command text below)
    db::Dataset TkelbDMForm::*allByCategory = nullptr; // "商品列表", every goods item (command text below)
    db::Dataset TkelbDMForm::*warehouse = nullptr;     // "商品清单", the stock rows of :shck
    db::Dataset TkelbDMForm::*warehouseByCategory = nullptr; // "商品列表", the stock rows of :shck
    QString allSql, allByCategorySql;
    QString priceColumn; // "参考进价", "预设售价"
};

// An add-goods dialog of a document with pending orders: the lists of a GoodsListSet behind the check box
// "只显示所选仓库商品信息", the purchased goods (ADODS_zjjh) on a third tab, and the staged lines handed to
// the open document (CallerMode 1 and 3, the caller's amount boxes) or to the pending order selected in the
// caller's pending list (CallerMode 2).
class OrderAddGoodsDialog : public AddGoodsDialog {
    Q_OBJECT
public:
    int CallerMode = 0;
    // CallerMode 2: the pending list whose current row is the order, and what is called after the order's
    // lines and amounts were written (the caller refreshes its partner label and the order's lines).
    db::Dataset* Orders = nullptr;
    std::function<void()> OrderChanged;

    QCheckBox* CheckBox1;  // 只显示所选仓库商品信息
    ui::DataGrid* DBGrid3; // 最近进货

    // Every opener's preparation: category tree, the all-goods lists (command texts set), the purchased
    // goods, an empty staged list, the cleared search and check box, the first tab, WarehouseName and
    // CallerMode.
    void prepare(int callerMode, const QString& warehouse);

protected:
    OrderAddGoodsDialog(GoodsListSet lists, QWidget* parent);

    // The goods item a pick takes from the current row of the grid's list: its code, the price offered (the
    // latest purchase price on the purchased-goods tab) and the stock shown (the goods item's total there);
    // false when the list is closed or empty or the item is no longer stored.
    struct Picked {
        QString code;
        Decimal price;
        QString stock;
    };
    std::optional<Picked> pickedGoods(ui::DataGrid* grid) const;
    void handOver() override;
    void releaseLists() override;
    ui::DataGrid* activeGrid() const override;
    void warehouseToggled();

    QHBoxLayout* m_options = nullptr; // the check box's row

private:
    void layoutGoodsGrids(bool warehouse);
    GoodsListSet m_lists;
};

} // namespace kelb::documents

#pragma once
// The add-goods and line dialog pair of the stock documents (transfers, loss and surplus). The add-goods
// dialog lists the goods one warehouse stocks and stages picked goods in its own work table; the line
// dialog takes quantity and batch (and, for loss and surplus, a line remark) for a staged row or a line of
// the document. The kinds differ only in what StockDocumentKind says.
#include "platform/core/decimal.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelb {
class TbcxwForm;
}
namespace kelb::ui {
class DataGrid;
}
namespace kelb::reference {
class CategoryTree;
}

namespace kelb::inventory {

// What distinguishes the dialogs of one document kind.
struct GoodsDialogKind {
    QString stagedTable;                     // the add-goods dialog's work table
    QString stagedDataset;                   // its dataset's name
    bool lineRemark;                         // the line dialog takes a line remark (column 备注)
    bool limitToBatch;                       // the quantity may not exceed what the batch holds
    QList<std::pair<int, int>> stagedWidths; // layout of the staged list (序号 and 商品编号 hidden)
};

class LineDialog : public QDialog {
    Q_OBJECT
public:
    LineDialog(GoodsDialogKind kind, QWidget* parent);
    ~LineDialog() override;

    QString WarehouseName;
    int EditMode = 0; // 1 a staged row, 2 the current line of the document; 0 writes nothing
    bool IsNewLine = false;
    Decimal BatchStock;
    QString ExpiryText;

    // The tables the dialog writes: the staged rows of the add-goods dialog and the document's lines.
    db::Dataset* StagedLines = nullptr;
    db::Dataset* DocumentLines = nullptr;

    QGroupBox* GroupBox1;
    QLabel* Label11;            // 商品编号
    QLabel* Label12;            // 商品名称
    QLabel* Label13;            // 规格型号
    QLabel* Label14;            // 单位
    QLabel* Label15;            // 生产厂商
    QLabel* Label16;            // 批准文号
    QLabel* Label17;            // 当前库存
    QLabel* Label18;            // 备注 of the goods item
    QLineEdit* Edit1;           // 数量
    QLineEdit* Edit2;           // 产品批号
    QLineEdit* Edit3 = nullptr; // the line remark (loss and surplus only)
    QLabel* Panel1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消
    QTabWidget* PageControl1;
    ui::DataGrid* DBGrid1;
    db::Dataset ADOQ_phkcbhck;

    // The three ways in. Each returns without showing anything when the goods item is not in 商品信息.
    // Staging a goods item of the add-goods list: quantity 1 and the batch with the earliest expiry proposed.
    void openForNewGoods(const QString& goodsCode, const QVariant& warehouseStock, const QString& warehouse,
                         const QString& caption);
    // Editing the current staged row (EditMode 1) or the current document line (EditMode 2). "当前库存："
    // shows currentStock, or the goods item's total stock when that is not given.
    void openForRow(int editMode, const QString& warehouse, const QVariant& currentStock,
                    const QString& caption);

    // The stock panel for a batch, or its empty form.
    static QString panelText(const QString& stock, const QString& expiry);
    static QString panelText() { return panelText({}, {}); }

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fillGoods(const QString& goodsCode);
    void openBatches(const QString& goodsCode);
    void showBatch(const Decimal& stock, const QString& expiry);
    void lookupBatch();
    void pickBatch(int row);
    void accept() override;
    void write(db::Dataset& rows, bool append, const Decimal& quantity);

    GoodsDialogKind m_kind;
};

class AddGoodsDialog : public QDialog {
    Q_OBJECT
public:
    AddGoodsDialog(GoodsDialogKind kind, LineDialog* lineDialog, QWidget* parent);
    ~AddGoodsDialog() override;

    QString WarehouseName;

    QLineEdit* Edit1;     // search
    QPushButton* BitBtn1; // 加入所选商品
    QTabWidget* PageControl1;
    ui::DataGrid* DBGrid1; // 商品清单
    reference::CategoryTree* TreeView1;
    ui::DataGrid* DBGrid2; // 商品列表
    QGroupBox* GroupBox2;  // 所选商品
    ui::DataGrid* DBGrid3;
    QPushButton* BitBtn2; // 修改
    QPushButton* BitBtn3; // 删除
    QPushButton* BitBtn4; // 确定
    QPushButton* BitBtn5; // 取消
    TbcxwForm* saveQuestion;

    db::Dataset ADOQ_spqdwjck;
    db::Dataset ADOQ_splbwjck;
    db::Dataset staged; // the add-goods work table (ADODS_tmpxzjhd / ADODS_tmpxzbsd)

    // The document's lines that "确定" appends to.
    db::Dataset* DocumentLines = nullptr;
    // The line dialog's captions when staging a goods item and when editing a staged row.
    QString LineCaption;
    QString EditCaption;

    // The opener's preparation for the warehouse: category tree, both goods lists, an empty staging table,
    // an empty search box and the first tab.
    void prepare(const QString& warehouse);

private:
    void stageFrom(ui::DataGrid* grid);
    void editStaged();
    void take();
    void cancel();
    void done(int result) override;

    GoodsDialogKind m_kind;
    LineDialog* m_line;
};

} // namespace kelb::inventory

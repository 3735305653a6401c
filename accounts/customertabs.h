#pragma once
// The analysis tabs of the customer account window: what customers bought ("客户消费情况表"), what they
// returned ("客户退货情况表") and the statement per customer ("客户帐务信息").
#include "accounts/analysistabs.h"
#include "accounts/wlzwkhgjcx.h"

namespace kelb {

// TabSheet2: the sale and return lines of audited sales per goods item and customer (DBGrid3) with the
// lines behind the current row (Label10, DBGrid4), or line by line with each line's profit (DBGrid5).
class CustomerConsumptionTab : public accounts::GoodsAnalysisTab {
    Q_OBJECT
public:
    explicit CustomerConsumptionTab(QWidget* parent = nullptr);

    db::Dataset& ADOQ_khxfhz;   // the summary
    db::Dataset& ADOQ_khxfhzmx; // the lines of the summary's current row
    db::Dataset& ADOQ_khxfmx;   // the flow

    QToolButton* SpeedButton10; // 高级查询
    QToolButton* SpeedButton11; // 打印
    QToolButton* SpeedButton13; // 退出
    ui::DateEdit* DateEdit3;
    ui::DateEdit* DateEdit4;
    QLineEdit* Edit2;
    QPushButton* SpeedButton14; // the customer picker (PickTarget 6)
    QPushButton* BitBtn2;       // 查询
    QRadioButton* RadioButton1; // 汇总表
    QRadioButton* RadioButton2; // 流水表
    QStackedWidget* PageControl3;
    QWidget* TabSheet4;
    QWidget* TabSheet6;
    ui::DataGrid* DBGrid3;
    ui::DataGrid* DBGrid4;
    ui::DataGrid* DBGrid5;
    QLabel* Label10;
    TwlzwkhgjcxForm* wlzwkhgjcxForm; // its advanced query (OpenMode 1)

protected:
    void printSummary(const db::Dataset& rows, const reference::ReportRange& range) override;
    void printFlow(const db::Dataset& rows, const reference::ReportRange& range) override;
};

// TabSheet5: the lines of customer returns, whatever their state, per goods item and customer (DBGrid7) or
// line by line (DBGrid8).
class CustomerReturnsTab : public accounts::GoodsAnalysisTab {
    Q_OBJECT
public:
    explicit CustomerReturnsTab(QWidget* parent = nullptr);

    db::Dataset& ADOQ_khthhz;
    db::Dataset& ADOQ_khthmx;

    QToolButton* SpeedButton19; // 高级查询
    QToolButton* SpeedButton20; // 打印
    QToolButton* SpeedButton22; // 退出
    ui::DateEdit* DateEdit7;
    ui::DateEdit* DateEdit8;
    QLineEdit* Edit4;
    QPushButton* SpeedButton23; // the customer picker (PickTarget 8)
    QPushButton* BitBtn4;       // 查询
    QRadioButton* RadioButton5; // 汇总表
    QRadioButton* RadioButton6; // 流水表
    QStackedWidget* PageControl2;
    QWidget* TabSheet7;
    QWidget* TabSheet8;
    ui::DataGrid* DBGrid7;
    ui::DataGrid* DBGrid8;
    TwlzwkhgjcxForm* wlzwkhgjcxForm; // its advanced query (OpenMode 2)

protected:
    void printSummary(const db::Dataset& rows, const reference::ReportRange& range) override;
    void printFlow(const db::Dataset& rows, const reference::ReportRange& range) override;
};

// TabSheet3: the statement per customer (客户帐务) of a range (DBGrid6).
class CustomerStatementTab : public accounts::StatementTab {
    Q_OBJECT
public:
    explicit CustomerStatementTab(QWidget* parent = nullptr);

    db::Dataset& ADODS_khzw;

    QToolButton* SpeedButton15; // 打印
    QToolButton* SpeedButton17; // 退出
    ui::DateEdit* DateEdit5;
    ui::DateEdit* DateEdit6;
    QLineEdit* Edit3;
    QPushButton* SpeedButton18; // the customer picker (PickTarget 7)
    QPushButton* BitBtn3;       // 查询
    ui::DataGrid* DBGrid6;

protected:
    void printStatement(const db::Dataset& rows, const reference::ReportRange& range) override;
};

} // namespace kelb

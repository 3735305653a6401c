#pragma once
// The printed document list of customer documents: date, customer, number, kind, the four amounts with their
// sums, handler and operator. The date, number and kind fields carry the names of the design's first query;
// every caller points them at the names its own dataset uses (setFields) and sets the title and range line.
#include "documents/listlayout.h"

namespace kelb {

class TwlzwkhreportForm : public documents::ListLayout {
public:
    TwlzwkhreportForm()
        : ListLayout("（客户）往来帐务",
                     {{"日期", "开单日期", 70},
                      {"客户名称", "客户名称", 105},
                      {"单号", "单据号", 80},
                      {"类型", "单据类型", 80},
                      {"应收金额", "应收金额", 65, true},
                      {"实收金额", "实收金额", 65, true},
                      {"欠款金额", "欠款金额", 65, true},
                      {"优惠金额", "优惠金额", 65, true},
                      {"经办人", "经办人", 60},
                      {"操作员", "操作员", 60}},
                     "QRLabel14", {{2, 2, "--------------"}, {8, 2, "----------"}}) {}

    // Points the date, number and kind fields at the dataset's names (the customer and amounts keep theirs).
    void setDocumentFields(const QString& date, const QString& number, const QString& kind) {
        setFields({date, QStringLiteral("客户名称"), number, kind});
    }
};

} // namespace kelb

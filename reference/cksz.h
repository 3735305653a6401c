#pragma once
// "仓库设置": the warehouse list with its edit and filter dialogs and its printed list.
#include "reference/ckcx.h"
#include "reference/ckszreport.h"
#include "reference/ckszs.h"

namespace kelb {

class TckszForm : public reference::ListWindow {
    Q_OBJECT
public:
    explicit TckszForm(QWidget* parent = nullptr)
        : ListWindow("仓库设置", reference::warehouseShape(), parent), editForm(new TckszsForm(this)),
          filterForm(new TckcxForm(this)) {
        setParts(editForm, filterForm, &report);
    }

    TckszsForm* editForm;
    TckcxForm* filterForm;
    TckszreportForm report;
};

// The opener of "仓库设置" (after the permission gate): prepares the list and shows it modally.
void OpenWarehouseList();

} // namespace kelb

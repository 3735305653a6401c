#pragma once
// The data module: the one connection `mainADOC` and the shared datasets every window reads and writes
// through. One instance lives for the whole run (kelbDM()).
#include "platform/db/dataset.h"

namespace kelb {

class TkelbDMForm {
public:
    TkelbDMForm();
    ~TkelbDMForm();
    TkelbDMForm(const TkelbDMForm&) = delete;
    TkelbDMForm& operator=(const TkelbDMForm&) = delete;

    // Opens data/kelb.vqd below the program's folder with the installation's key. Throws db::DbError with the
    // engine's text when the file is missing, the key is wrong or the settings hold no key.
    void openDatabase();
    // Closes every dataset and the connection.
    void closeDatabase();

    db::Connection mainADOC;

    // Scratch datasets: each user sets the SQL text before use.
    db::Dataset ADOQ_change{mainADOC, "ADOQ_change"};
    db::Dataset ADODS_list{mainADOC, "ADODS_list"};

    // Operators and rights.
    db::Dataset ADOQ_findgzqx{mainADOC, "ADOQ_findgzqx",
                              "select [操作权限] from [工作人员操作权限] where [操作人员]=:czry and [系统功能名称]=:gnmc"};
    db::Dataset ADODS_gzqx{mainADOC, "ADODS_gzqx", "select * from [操作权限集合表]"};
    db::Dataset ADOQ_findsamery{mainADOC, "ADOQ_findsamery", "select * from [操作人员] where [操作人员]=:czry"};
    db::Dataset ADODS_gzry{mainADOC, "ADODS_gzry", "select [操作人员] from [操作人员] where [操作人员]<>'超级用户'"};
    // Rights of one operator; batch mode: toggles stay in the client copy until updateBatch().
    db::Dataset ADOQ_czqx{mainADOC, "ADOQ_czqx",
                          "select [操作人员],[系统功能类别],[系统功能名称],[操作权限] from [工作人员操作权限] "
                          "where [操作人员]=:czry"};

    // Stock and expiry.
    db::Dataset ADODS_listphkc{mainADOC, "ADODS_listphkc", "select * from [批号库存]"};
    db::Dataset ADOQ_spbhxx{mainADOC, "ADOQ_spbhxx", "select * from [商品信息] where [商品编号]=:spbh"};
    db::Dataset ADODS_ypgqcx{mainADOC, "ADODS_ypgqcx", "select * from [药品过期查询] order by [商品编号],[有效期至]"};

    // Every dataset of the module, for closing them all and for lookups by name.
    const std::vector<db::Dataset*>& datasets() const { return m_datasets; }
    db::Dataset* dataset(const QString& name) const;

private:
    std::vector<db::Dataset*> m_datasets;
};

// The data module of the running program (or of the running test).
TkelbDMForm& kelbDM();
void setKelbDM(TkelbDMForm* dm);

} // namespace kelb

#pragma once
// The fixed rows of the service package and purchase record screens: the current service, the
// other packages, and paid and unpaid purchase records (unpaid ones carry a pay button).
#include "platform/Button.h"
#include "platform/TableViewCell.h"

class ServicePackageCell : public TableViewCell
{
    Q_OBJECT
public:
    // "ServicePackageCell-2" (the current service) or "ServicePackageCell-1" (another package).
    explicit ServicePackageCell(const QString& identifier);

protected:
    void layoutSubviews() override;

private:
    class QLabel* m_nameLbl;
    class QLabel* m_detailLbl;
    class QLabel* m_priceLbl;
};

class PurchaseRecordCell : public TableViewCell
{
    Q_OBJECT
public:
    // "PurchaseRecords_Y" (paid) or "PurchaseRecords_N" (unpaid, with a pay button).
    explicit PurchaseRecordCell(const QString& identifier);

    Button* payButton() const { return m_payButton; }

protected:
    void layoutSubviews() override;

private:
    class QLabel* m_nameLbl;
    class QLabel* m_stateLbl;
    Button* m_payButton = nullptr;
};

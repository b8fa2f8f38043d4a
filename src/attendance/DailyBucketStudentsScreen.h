#pragma once
// The daily students of one state in one time bucket (4/8), slid up over the daily preview;
// its header bar calls the preview's remove callback.
#include "attendance/BucketStudentListBase.h"

#include <functional>

class DailyBucketStudentsScreen : public BucketStudentListBase
{
    Q_OBJECT
public:
    explicit DailyBucketStudentsScreen(QWidget* parent = nullptr);
    void returnRemoveView(std::function<void()> block) { m_block = std::move(block); }
    void tapHeaderView() override;

protected:
    void sendPage(QObject* owner, int pageIndex, ResultBlock<QVariantList> block) const override;

private:
    std::function<void()> m_block;
};

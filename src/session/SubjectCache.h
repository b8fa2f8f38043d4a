#pragma once
// The homework subject caches: the school's subjects (all_subject) and the subjects the
// current identity may use (quanxia_subject); in memory only. Main thread only.
#include <QVariantList>
#include <optional>

class SubjectCache
{
public:
    SubjectCache() = default;
    SubjectCache(const SubjectCache&) = delete;
    SubjectCache& operator=(const SubjectCache&) = delete;

    static SubjectCache& shareInstance();

    // Sets both lists to none.
    static void deleDataSource();
    static void deleDataSource_allSubject();
    static void deleDataSource_quanxiaSubject();

    std::optional<QVariantList> all_subject() const { return m_all_subject; }
    void setAll_subject(const std::optional<QVariantList>& value) { m_all_subject = value; }
    std::optional<QVariantList> quanxia_subject() const { return m_quanxia_subject; }
    void setQuanxia_subject(const std::optional<QVariantList>& value) { m_quanxia_subject = value; }

private:
    std::optional<QVariantList> m_all_subject;
    std::optional<QVariantList> m_quanxia_subject;
};

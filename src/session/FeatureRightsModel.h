#pragma once
// The rights record of the chosen identity: the list of feature item ids the server grants,
// archived with the session under "_context". Safe to use from any thread.
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>

class FeatureRightsModel
{
public:
    FeatureRightsModel() = default;
    FeatureRightsModel(const FeatureRightsModel&) = delete;
    FeatureRightsModel& operator=(const FeatureRightsModel&) = delete;

    // Filled from a whole rights reply: `context` takes the reply's "context" when it is a
    // list, and stays none otherwise (a missing reply maps from an empty dictionary).
    static std::shared_ptr<FeatureRightsModel> fromDictionary(const QVariantMap& dictionary);

    void encodeWithCoder(QVariantMap& coder) const;
    static std::shared_ptr<FeatureRightsModel> initWithCoder(const QVariantMap& coder);

    // The item ids as the reply gave them; none until a reply has been mapped.
    std::optional<QVariantList> context() const;
    void setContext(const std::optional<QVariantList>& value);

private:
    static std::optional<QVariantList> listFrom(const QVariant& value);

    mutable std::mutex m_mutex;
    std::optional<QVariantList> m_context;
};

// The quick read of a reply held against the whole parse it stands in for: whatever text it
// takes, it must give exactly what the whole parse and the context handling give (values and
// their types), and it must take the shapes the service sends.
#include "net/ReplyEnvelope.h"
#include "net/Connector.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <random>

namespace
{

// What the request layer made of a reply text before the quick read: none when it is no
// JSON object.
std::optional<QVariantMap> wholeParse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    return Connector::dealWithInternalContext(doc.object().toVariantMap());
}

// Equal values of equal types, all the way down (QVariant's own == takes 1 for 1.0).
bool same(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId()) {
        return false;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys()) {
            return false;
        }
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!same(it.value(), y.value(it.key()))) {
                return false;
            }
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size()) {
            return false;
        }
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x.at(i), y.at(i))) {
                return false;
            }
        }
        return true;
    }
    return a == b;
}

// The quick read gives nothing or exactly the whole parse; true when it gave something.
bool agrees(const QByteArray& text, bool* quick)
{
    const std::optional<QVariantMap> read = ReplyEnvelope::read(text);
    *quick = read.has_value();
    if (!read) {
        return true;
    }
    const std::optional<QVariantMap> whole = wholeParse(text);
    return whole && same(*read, *whole);
}

class ReplyEnvelopeTest : public ::testing::Test
{
protected:
    // The log line of a context that does not parse is not what these cases look at.
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false")); }
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

TEST_F(ReplyEnvelopeTest, AgreesWithTheWholeParseAndTakesTheServicesShapes)
{
    struct Case {
        const char* name;
        QByteArray text;
        bool quick; // whether the quick read takes it
    };
    const Case cases[] = {
        {"list reply",
         R"({"command":15,"command2":4,"context":"{\"mapCommandEntityResult\":[{\"imei\":\"861\",)"
         R"(\"real_name\":\"学生1\",\"lat_baidu\":39.9087,\"io\":0}],\"count\":1}"})",
         true},
        {"every escape", R"({"context":"[\"\\\/\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00\u0000\"]"})",
         true},
        {"numbers keep their types",
         R"({"context":"{\"a\":1.0,\"b\":1e2,\"c\":-0,\"d\":12345678901234567890,\"e\":0.5}"})",
         true},
        {"spaces everywhere", " \r\n{ \"command\" : 3 ,\t\"context\" : \"[1]\" } \n", true},
        {"null text", R"({"command":3,"context":"null"})", true},
        {"not JSON", R"({"command":3,"context":"res=1"})", true},
        {"a scalar", R"({"command":3,"context":"5"})", true},
        {"empty text", R"({"context":""})", true},
        {"nested command", R"({"command":3,"command2":1,"context":"{\"command\":9}"})", true},
        {"context key deeper down", R"({"a":{"context":"x"},"b":["context"],"context":"[2]"})",
         true},
        {"other strings with quotes and braces", R"({"m":"a\"b}\\","context":"[3]","n":"{["})",
         true},
        {"non-ASCII key", R"({"键":"值","context":"[4]"})", true},
        {"a raw noncharacter", "{\"context\":\"[\\\"\xEF\xBF\xBF\\\"]\"}", true},
        {"lone high surrogate", R"({"context":"[\"\ud800\"]"})", false},
        {"lone low surrogate", R"({"context":"[\"\udc00x\"]"})", false},
        {"unknown escape", R"({"context":"[\"\x\"]"})", false},
        {"raw tab", "{\"context\":\"[\\\"\t\\\"]\"}", false},
        {"context twice", R"({"context":"[1]","context":"[2]"})", false},
        {"escaped key", R"({"con\u0074ext":"[1]"})", false},
        {"context an object", R"({"context":{"res":1}})", false},
        {"context a number", R"({"context":5})", false},
        {"context JSON null", R"({"context":null})", false},
        {"no context", R"({"command":3})", false},
        {"empty object", "{}", false},
        {"an array", R"([{"context":"[1]"}])", false},
        {"byte order mark", "\xEF\xBB\xBF{\"context\":\"[1]\"}", false},
        {"bad member", R"({"command":tru,"context":"[1]"})", false},
        {"trailing garbage", R"({"context":"[1]"} x)", false},
        {"unterminated context", R"({"context":"[1])", false},
        {"missing brace", R"({"context":"[1]")", false},
        {"too deep", "{\"context\":\"" + QByteArray(3000, '[') + QByteArray(3000, ']') + "\"}",
         true},
    };
    for (const Case& c : cases) {
        bool quick = false;
        EXPECT_TRUE(agrees(c.text, &quick)) << c.name;
        EXPECT_EQ(quick, c.quick) << c.name;
    }
}

TEST_F(ReplyEnvelopeTest, AgreesOnTextsMangledAtRandom)
{
    const QByteArray base =
        R"({"command":15, "m":"a\"}","x":[{"context":1}],)"
        R"("context":"{\"r\":[{\"n\":\"学生\",\"v\":1.5,\"u\":\"\u4e2d\\\/\"}],)"
        R"(\"c\":null}","command2":4})";
    const QByteArray alphabet = R"({}[]":,\ u0dD8e1.-nt/x)"
                                "\t\xE5\xAD";
    std::mt19937 random(20261213);
    int quick = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray text = base;
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const auto at = qsizetype(random() % quint32(text.size()));
            const char c = alphabet.at(qsizetype(random() % quint32(alphabet.size())));
            switch (random() % 3) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, c);
                break;
            default:
                text.remove(at, 1);
                break;
            }
        }
        if (!text.isValidUtf8()) {
            continue; // the request layer refuses those before reading them
        }
        bool took = false;
        ASSERT_TRUE(agrees(text, &took)) << text.constData();
        quick += took ? 1 : 0;
    }
    // Most single edits leave a text the quick read still takes.
    EXPECT_GT(quick, 2000);
}

} // namespace

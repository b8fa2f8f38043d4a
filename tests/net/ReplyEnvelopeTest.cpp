// The quick reads of a reply held against the whole parses they stand in for: whatever text
// they take, they must give exactly what QJsonDocument and the context handling give (values,
// their types, null texts), and they must take the shapes the service sends.
#include "net/ReplyEnvelope.h"
#include "net/Connector.h"
#include "net/JsonVariantReader.h"
#include "support/RowMapsSink.h"
#include "support/SameVariant.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include <initializer_list>
#include <random>

namespace
{

// What the request layer made of a reply text before the quick reads, with QJsonDocument
// alone: none when it is no JSON object.
std::optional<QVariantMap> wholeParse(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    QVariantMap reply = doc.object().toVariantMap();
    const auto context = reply.constFind("context");
    if (context == reply.cend()) {
        return reply;
    }
    if (context->typeId() != QMetaType::QString || context->toString() == "null") {
        reply.insert("context", QVariantMap());
        return reply;
    }
    const QJsonDocument inner = QJsonDocument::fromJson(context->toString().toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && !inner.isNull()) {
        reply.insert("context", inner.toVariant());
    }
    return reply;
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
    return whole && testsupport::sameVariant(*read, *whole);
}

// Valid UTF-8 texts made from base by one to three random edits with JSON's own characters
// (texts that are not UTF-8 the request layer refuses before reading them).
template <class Check> void mangle(const QByteArray& base, int rounds, Check check)
{
    const QByteArray alphabet = R"({}[]":,\ u0dD8e1.-+Entf/x)"
                                "\t\xE5\xAD";
    std::mt19937 random(20261213);
    for (int i = 0; i < rounds; ++i) {
        QByteArray text = base;
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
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
        if (text.isValidUtf8()) {
            check(text);
        }
    }
}

// A text and whether a quick reader takes it.
struct TakenCase {
    const char* name;
    QByteArray text;
    bool taken;
};

// Whether a quick reader agrees with the whole parse on a text; *took when it took the text.
using Agreement = bool (*)(const QByteArray& text, bool* took);

// Each text agrees, and is taken or left as its case says.
void expectCases(Agreement agreement, std::initializer_list<TakenCase> cases)
{
    for (const TakenCase& c : cases) {
        bool took = false;
        EXPECT_TRUE(agreement(c.text, &took)) << c.name;
        EXPECT_EQ(took, c.taken) << c.name;
    }
}

// How many of the texts mangled from base were taken; every one of them agrees.
int takenOfMangled(const QByteArray& base, Agreement agreement)
{
    int taken = 0;
    mangle(base, 20000, [&](const QByteArray& text) {
        bool took = false;
        ASSERT_TRUE(agreement(text, &took)) << text.constData();
        taken += took ? 1 : 0;
    });
    return taken;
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
    // Most single edits leave a text the quick read still takes.
    EXPECT_GT(takenOfMangled(base, agrees), 2000);
}

// The reader gives nothing or exactly QJsonDocument's variant; *took when it gave something.
bool readerAgrees(const QByteArray& text, bool* took)
{
    const std::optional<QVariant> read = JsonVariantReader::read(text);
    *took = read.has_value();
    if (!read) {
        return true;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    return error.error == QJsonParseError::NoError &&
           testsupport::sameVariant(*read, doc.toVariant());
}

TEST(JsonVariantReaderTest, AgreesWithQJsonDocument)
{
    expectCases(
        readerAgrees,
        {
            {"rows",
             R"({"list":[{"imei":"861","n":"学生","lat":39.9087,"io":0,"ok":true,"x":null}]})",
             true},
            {"empty containers and texts", R"({"a":{},"b":[],"c":"","d":[{}],"":1})", true},
            {"whole numbers in every spelling",
             R"([0,-0,1,-1,123456789012345,1.0,-0.0,1e2,1E+2,25e-1,0.5,-1.5e-3,1.000,100e-2])",
             true},
            {"escapes", R"(["\"\\\/\b\f\n\r\t","\u00e9\u4e2d\ud83d\ude00","a\u0000b"])", true},
            {"spaces", " \t\r\n[ 1 , { \"a\" : [ ] } ] \n", true},
            {"repeated key keeps the last", R"({"a":1,"b":2,"a":3})", true},
            {"a top-level text", R"("text")", false},
            {"a top-level number", "5", false},
            {"empty", "", false},
            {"byte order mark", "\xEF\xBB\xBF[1]", false},
            {"long whole number", "[1234567890123456]", false},
            {"beyond 2^53", "[9007199254740993.0]", false},
            {"beyond qint64", "[9223372036854775808]", false},
            {"beyond double", "[1e400]", false},
            {"below double", "[1e-400]", false},
            {"subnormal", "[4e-320]", false},
            {"leading zero", "[01]", false},
            {"bare point", "[1.]", false},
            {"plus sign", "[+1]", false},
            {"lone surrogate", R"(["\ud800"])", false},
            {"unknown escape", R"(["\x"])", false},
            {"raw control", "[\"a\tb\"]", false},
            {"trailing comma", "[1,]", false},
            {"missing colon", R"({"a" 1})", false},
            {"trailing garbage", "[1] 2", false},
            {"cut short", R"({"a":[1,2)", false},
            {"not UTF-8", "[\"\xC3\"]", false},
            {"deep", QByteArray(300, '[') + QByteArray(300, ']'), false},
            {"deep enough", QByteArray(200, '[') + QByteArray(200, ']'), true},
        });
}

TEST(JsonVariantReaderTest, AgreesOnTextsMangledAtRandom)
{
    const QByteArray base = R"({"r":[{"n":"学生","v":1.5,"w":-20,"e":2e3,"u":"\u4e2d\/"},)"
                            R"(true,false,null,[],{}],"c":0.25})";
    EXPECT_GT(takenOfMangled(base, readerAgrees), 1000);
}

// The items of an array found without reading them: given only where the reader reads the
// whole text, and then each item's text is exactly that item; *took when they were given.
bool itemsAgree(const QByteArray& text, bool* took)
{
    const std::optional<JsonVariantReader::Items> items =
        JsonVariantReader::itemsOf(text, QStringLiteral("r"));
    const std::optional<QVariant> read = JsonVariantReader::read(text);
    *took = items.has_value();
    const QVariantMap object = read ? read->toMap() : QVariantMap();
    const bool array = object.value("r").typeId() == QMetaType::QVariantList;
    if (!items) {
        // Taken wherever it could be: an object whose member, if there, is an array.
        return !read || read->typeId() != QMetaType::QVariantMap ||
               (object.contains("r") && !array);
    }
    if (!read || read->typeId() != QMetaType::QVariantMap || items->found != object.contains("r") ||
        QSet<QString>(items->keys.begin(), items->keys.end()) !=
            QSet<QString>(object.keyBegin(), object.keyEnd())) {
        return false;
    }
    const QVariantList list = object.value("r").toList();
    if (list.size() != items->ranges.size()) {
        return false;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto [begin, end] = items->ranges.at(i);
        const QByteArray item = "[" + text.mid(begin, end - begin) + "]";
        const std::optional<QVariant> alone = JsonVariantReader::read(item);
        if (!alone || !testsupport::sameVariant(alone->toList().value(0), list.at(i))) {
            return false;
        }
    }
    return true;
}

TEST(JsonVariantReaderTest, FindsAnArraysItemsWhereItReadsTheWholeText)
{
    expectCases(
        itemsAgree,
        {
            {"rows", R"({"c":1,"r":[{"n":"学生","v":1.5},[1,{"x":null}],"t",2e3,true,{}],"z":[]})",
             true},
            {"spaces", " {\n \"r\" : [ {} , 1 ] ,\"s\":\"]\\\"[\" } ", true},
            {"no such member", R"({"a":[1,2]})", true},
            {"repeated: the last", R"({"r":[1,2],"r":[{"a":3}]})", true},
            {"repeated, the last no array", R"({"r":[1],"r":{"a":[2]}})", false},
            {"the member no array", R"({"r":{"0":1}})", false},
            {"an array at the top", R"([{"r":[1]}])", false},
            {"an item the reader leaves", R"({"r":[1,1e400]})", false},
            {"bad text after the items", R"({"r":[1],"s":01})", false},
            {"cut short", R"({"r":[1,{"a":2})", false},
            {"deep item", "{\"r\":[" + QByteArray(254, '[') + QByteArray(254, ']') + "]}", true},
            {"too deep item", "{\"r\":[" + QByteArray(255, '[') + QByteArray(255, ']') + "]}",
             false},
        });
    const std::optional<JsonVariantReader::Items> repeated =
        JsonVariantReader::itemsOf(R"({"r":[1,2],"q":0,"r":[{"a":3}]})", QStringLiteral("r"));
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->keys, (QStringList{"r", "q", "r"}));
    EXPECT_EQ(repeated->ranges.size(), 1);
}

TEST(JsonVariantReaderTest, FindsItemsAlikeOnTextsMangledAtRandom)
{
    const QByteArray base = R"({"c":"\u4e2d","r":[{"n":"学生","v":1.5,"w":-20,"e":2e3},)"
                            R"([true,{"u":"\/"}],"s",null,{}],"q":[0.25]})";
    EXPECT_GT(takenOfMangled(base, itemsAgree), 1000);
}

// The rows of an array handed over member by member: given only where the reader reads the
// whole text as an object whose member holds an array, once; then each object item's members
// make that item's map, the other items are passed over, and the rest is the other members.
bool rowsAgree(const QByteArray& text, bool* took)
{
    testsupport::RowMapsSink sink;
    const std::optional<QVariantMap> rest =
        JsonVariantReader::readRows(text, QStringLiteral("r"), sink);
    const std::optional<JsonVariantReader::Items> items =
        JsonVariantReader::itemsOf(text, QStringLiteral("r"));
    const std::optional<QVariant> read = JsonVariantReader::read(text);
    *took = rest.has_value();
    const bool once = items && items->found && items->keys.count(QStringLiteral("r")) == 1;
    if (!rest) {
        return !once;
    }
    if (!once || !read) {
        return false;
    }
    QVariantMap object = read->toMap();
    QList<QVariantMap> rows;
    for (const QVariant& item : object.take(QStringLiteral("r")).toList()) {
        if (item.typeId() == QMetaType::QVariantMap) {
            rows.append(item.toMap());
        }
    }
    return testsupport::sameVariant(*rest, object) &&
           testsupport::sameVariant(QVariant::fromValue(QVariantList(rows.begin(), rows.end())),
                                    QVariant::fromValue(sink.asList()));
}

TEST(JsonVariantReaderTest, HandsOverRowsWhereItReadsTheWholeText)
{
    expectCases(
        rowsAgree,
        {
            {"rows", R"({"c":1,"r":[{"n":"学生","v":1.5,"n":"重"},[1],"t",{}],"z":[]})", true},
            {"no rows", R"({"r":[],"count":0})", true},
            {"no such member", R"({"a":[1,2]})", false},
            {"repeated", R"({"r":[1,2],"r":[{"a":3}]})", false},
            {"the member no array", R"({"r":{"0":1}})", false},
            {"an array at the top", R"([{"r":[1]}])", false},
            {"a row the reader leaves", R"({"r":[{"a":1e400}]})", false},
            {"cut short", R"({"r":[{"a":2})", false},
        });
}

TEST(JsonVariantReaderTest, HandsOverRowsAlikeOnTextsMangledAtRandom)
{
    const QByteArray base = R"({"c":"\u4e2d","r":[{"n":"学生","v":1.5,"w":-20,"e":2e3},)"
                            R"([true,{"u":"\/"}],"s",null,{"x":{"y":[1]}}],"q":[0.25]})";
    EXPECT_GT(takenOfMangled(base, rowsAgree), 1000);
}

} // namespace

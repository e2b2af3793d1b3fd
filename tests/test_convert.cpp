/*
 * Tests the conversions between text and integers or booleans, together with the quoting used in
 * their error messages. Reading is driven by a table: each row names the kind of reader, the text
 * and the expected value, and a single test body runs the matching reader and expects either that
 * value or a ConvertError. The remaining tests call the quoting and writing functions directly,
 * and the last one feeds written integers back to the reader to show that the two agree.
 */
#include "platform/core/convert.h"
#include "platform/core/errors.h"

#include <QtTest>
#include <limits>

using platform::BoolToStr;
using platform::IntToStr;
using platform::StrToBool;
using platform::StrToInt;

namespace {
enum class Kind { Integer, Boolean };
// Lies far below -2147483648, the smallest integer a row expects, so it cannot be mistaken for a
// real result.
constexpr qint64 Rejected = std::numeric_limits<qint64>::min();
} // namespace

// Has to stand at global scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Kind)

class TestConvert : public QObject {
    Q_OBJECT

private slots:
    // Every reading rule: `value` is the integer (1/0 for booleans), or Rejected.
    void reading_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        // QTest insists that streamed values have exactly the column's type; the typed parameters
        // turn literals such as "0" and 0 into QString and qint64 first.
        const auto i = [](const char *name, const QString &text, qint64 value) {
            QTest::newRow(name) << Kind::Integer << text << value;
        };
        const auto b = [](const char *name, const QString &text, qint64 value) {
            QTest::newRow(name) << Kind::Boolean << text << value;
        };
        i("zero", "0", 0);
        i("plain", "123", 123);
        i("minus", "-5", -5);
        i("plus", "+5", 5);
        i("leading zeros", "007", 7);
        i("leading blanks", " \t 42", 42);
        i("largest", "2147483647", 2147483647);
        i("smallest", "-2147483648", -2147483648LL);
        i("above largest", "2147483648", Rejected);
        i("below smallest", "-2147483649", Rejected);
        i("huge", "99999999999999999999999", Rejected);
        i("dollar hex", "$FF", 255);
        i("lower hex digits", "$ff", 255);
        i("x hex", "x1f", 31);
        i("X hex", "X1F", 31);
        i("0x hex", "0x10", 16);
        i("0X hex", "0X10", 16);
        i("binary", "%101", 5);
        i("octal", "&17", 15);
        // Prefixed digits are a 32-bit pattern, not a magnitude: 4294967295 - 4294967296 = -1.
        // Plain decimals above 2147483647 are rejected instead.
        i("hex pattern -1", "$FFFFFFFF", -1);
        i("hex pattern smallest", "$80000000", -2147483648LL);
        i("hex too wide", "$100000000", Rejected);
        i("hex with minus", "-$1", -1);
        i("binary 32 ones", "%" + QString(32, u'1'), -1);
        // One followed by 32 zeros is 2^32, the first value that needs a 33rd bit; the octal row
        // with 4 and ten zeros is the same number.
        i("binary 33 digits", "%1" + QString(32, u'0'), Rejected);
        i("octal pattern", "&37777777777", -1);
        i("octal too wide", "&40000000000", Rejected);
        i("blanks before hex", "  $a", 10);
        // This row and the next both spell 7, so only the length, 255 against 256 characters,
        // decides between them.
        i("255 characters", QString(254, u'0') + "7", 7);
        i("256 characters", QString(255, u'0') + "7", Rejected);
        i("empty", "", Rejected);
        i("only blanks", "  ", Rejected);
        i("trailing blank", "42 ", Rejected);
        i("blank after sign", "- 1", Rejected);
        i("two signs", "--1", Rejected);
        i("line feed inside", "4\n2", Rejected);
        i("letters after digits", "1a", Rejected);
        i("fraction", "1.0", Rejected);
        i("thousands", "1,000", Rejected);
        i("hex digit in decimal", "A", Rejected);
        i("bad hex digit", "$G", Rejected);
        i("bad binary digit", "%2", Rejected);
        i("bad octal digit", "&8", Rejected);
        i("prefix alone", "$", Rejected);
        i("0x alone", "0x", Rejected);
        i("sign alone", "-", Rejected);
        i("sign after prefix", "$-1", Rejected);
        i("C binary prefix", "0b1", Rejected);
        // Unicode classes this as a decimal digit, so a reader relying on QChar::isDigit would
        // wrongly let it through.
        i("non-ASCII digit", QString::fromUtf8("\u0663"), Rejected);
        i("full-width digit", QString::fromUtf8("\uFF11"), Rejected);
        i("boolean word", "TRUE", Rejected);

        b("TRUE", "TRUE", 1);
        b("FALSE", "FALSE", 0);
        b("lower case", "true", 1);
        b("mixed case", "fAlSe", 0);
        b("one", "1", 1);
        b("zero", "0", 0);
        b("minus one", "-1", 1);
        b("several digits", "10", 1);
        b("digits after a non-zero fraction", "0.50", 1);
        b("plus zero", "+0", 0);
        b("blanks before number", " \t1", 1);
        b("zero fraction", "0.000", 0);
        b("small fraction", "0.001", 1);
        b("exponent", "1e3", 1);
        b("zero with exponent", "0E+99", 0);
        // As a double this would underflow to 0 and read as false; the non-zero digit has to
        // decide.
        b("tiny but not zero", "1e-99999", 1);
        // At 301 characters this still passes: the 255-character limit on integers does not hold
        // for booleans.
        b("long number", QString(300, u'0') + "1", 1);
        b("blank before word", " TRUE", Rejected);
        b("blank after word", "TRUE ", Rejected);
        b("blank after number", "1 ", Rejected);
        b("empty", "", Rejected);
        b("abbreviated", "T", Rejected);
        b("other word", "yes", Rejected);
        b("Slovak word", QString::fromUtf8("áno"), Rejected);
        // U+017F upper-cases to a plain S, so comparing upper-cased text would take this for
        // FALSE.
        b("letter that upper-cases to S", QString::fromUtf8("fal\u017Fe"), Rejected);
        b("exponent without digits", "1e", Rejected);
        b("hex", "$1", Rejected);
        b("sign alone", "-", Rejected);
        b("no digit before point", ".", Rejected);
        b("carriage return after word", "TRUE\r", Rejected);
    }
    void reading() {
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(qint64, value);
        try {
            const qint64 got = kind == Kind::Integer ? StrToInt(text) : (StrToBool(text) ? 1 : 0);
            // Comes before the comparison so that a text wrongly accepted is reported with the
            // value it gave.
            QVERIFY2(value != Rejected, qPrintable(QStringLiteral("accepted as %1").arg(got)));
            QCOMPARE(got, value);
        } catch (const platform::ConvertError &e) {
            QVERIFY2(value == Rejected, qPrintable(e.message()));
            // The message quotes the text, a long one shortened.
            QVERIFY2(e.message().startsWith(platform::Quoted(text)), qPrintable(e.message()));
            // The 256-character row can meet this limit only if its quote is shortened.
            QVERIFY2(e.message().size() < 200, qPrintable(e.message()));
        }
    }

    // Quoted values stay short and show what is invisible.
    void quotedValueIsShortAndVisible() {
        QCOMPARE(platform::Quoted("TRUE\r"), QString::fromUtf8("\"TRUE\u240D\""));
        // The explicit length 3 carries the NUL into the string; without it the text would end
        // after "a".
        QCOMPARE(platform::Quoted(QString::fromUtf8("a\0b", 3)), QString::fromUtf8("\"a\u2400b\""));
        const QString huge = QString(100000, u'x') + "koniec";
        const QString q = platform::Quoted(huge);
        // Both ends of the text survive the shortening, and the count is that of the full text:
        // 100000 + 6.
        QVERIFY2(q.size() < 100 && q.startsWith("\"xxx") && q.contains("koniec\" (100006 znakov)"),
                 qPrintable(q));
        // A character outside the basic plane is never cut in half.
        const QString wide =
            QString(41, u'x') + QString::fromUtf8("\U0001F600") + QString(99, u'y');
        const QString cut = platform::Quoted(wide);
        // A high half must come exactly where a low half follows, so a stray half of either sort
        // fails. In the input the pair sits at indexes 41 and 42.
        for (qsizetype i = 0; i < cut.size(); ++i)
            QCOMPARE(cut[i].isHighSurrogate(), i + 1 < cut.size() && cut[i + 1].isLowSurrogate());
    }

    void writingGivesTheSavedForms() {
        QCOMPARE(IntToStr(0), QStringLiteral("0"));
        QCOMPARE(IntToStr(750), QStringLiteral("750"));
        QCOMPARE(IntToStr(-3), QStringLiteral("-3"));
        QCOMPARE(IntToStr(std::numeric_limits<int32_t>::min()), QStringLiteral("-2147483648"));
        QCOMPARE(BoolToStr(true), QStringLiteral("TRUE"));
        QCOMPARE(BoolToStr(false), QStringLiteral("FALSE"));
        // The smallest value is written as a subtraction because 2147483648 does not fit an int,
        // and the braced list needs a single element type.
        for (const int32_t v : {0, 1, -1, 2147483647, -2147483647 - 1})
            QCOMPARE(StrToInt(IntToStr(v)), v);
    }
};

QTEST_GUILESS_MAIN(TestConvert)
#include "test_convert.moc"

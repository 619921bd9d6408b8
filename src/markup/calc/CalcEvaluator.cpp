// The evaluator: a formula's token list (calculation mode) read into values.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "markup/calc/Calculator.h"
#include "markup/calc/TokenList.h"

namespace pm {
namespace {

// Sums are held to this limit as well as products. A sum is collected before it is refused, so
// 5000 terms of x pass as one term, while 5000 different monomials throw.
constexpr std::size_t kMaxTerms = 4096;  // terms of an expanded product
// Each group runs through the whole chain of parser calls again, so this limit also bounds the use
// of the call stack.
constexpr int kMaxDepth = 200;           // nesting of groups

// A monomial: coefficient and letters with their exponents, letters in code
// order.
struct Mono {
  CalcDecimal coef;
  std::vector<std::pair<char, CalcDecimal>> letters;

  // Identifies like terms for Collect and is also the text Render prints, so a change here alters
  // both. It sorts a copy, because TermValue may leave the last written letter at the end: the
  // same letters give the same key in either order. A plain number has the empty key.
  std::string Key() const {
    auto sorted = letters;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& p, auto& q) { return p.first < q.first; });
    std::string k;
    for (auto& [c, e] : sorted) {
      k += c;
      if (!(e == CalcDecimal::FromInt(1))) {
        const std::string t = e.ToPlain();
        // Whole exponents from 0 up go without braces: 2 gives "^2", while -1 gives "^{-1}" and
        // 0.5 gives "^{0.5}". An exponent of 1 is not written.
        const bool plain = !e.IsNegative() && e.IsInteger();
        k += plain ? "^" + t : "^{" + t + "}";
      }
    }
    return k;
  }
};

// A value: a polynomial (a number is a polynomial without letters), or, for
// what letters cannot take part in, the text as written.
struct Value {
  // Once a value is text it stays out of the arithmetic: the operations below then join written
  // forms instead of computing, and terms is left empty.
  bool opaque = false;
  std::string text;         // opaque: the written form
  std::vector<Mono> terms;  // like terms collected, in order of first appearance

  // A value with no terms counts as a number, namely 0. Sum relies on this for its empty start
  // value.
  bool IsNumeric() const {
    if (opaque) return false;
    for (auto& t : terms)
      if (!t.letters.empty()) return false;
    return true;
  }
  // Only meaningful when IsNumeric holds. With letters present it would add up coefficients of
  // unlike terms.
  CalcDecimal Number() const {
    CalcDecimal sum;
    for (auto& t : terms) sum = sum.Add(t.coef);
    return sum;
  }
};

// Numeric results of the parser pass through here, so they are cut to 15 significant digits
// between steps and not only at the end.
Value Num(const CalcDecimal& d) {
  Value v;
  v.terms.push_back(Mono{d.RoundedSig(15), {}});
  return v;
}

// Merges terms with equal keys. The map gives the position in out, so the first appearance fixes
// the order: b+a+b becomes 2b+a. A term whose coefficients cancel stays in the list with
// coefficient 0.
void Collect(Value& v) {
  std::vector<Mono> out;
  std::map<std::string, std::size_t> index;
  for (auto& m : v.terms) {
    const std::string key = m.Key();
    auto it = index.find(key);
    if (it == index.end()) {
      index.emplace(key, out.size());
      out.push_back(m);
    } else {
      out[it->second].coef = out[it->second].coef.Add(m.coef);
    }
  }
  // Rounded once after all additions, so that the order of like terms does not add a rounding
  // error at each step.
  for (auto& m : out) m.coef = m.coef.RoundedSig(15);
  v.terms = std::move(out);
}

std::string Render(const Value& v) {
  if (v.opaque) return v.text;
  std::string out;
  for (auto& m : v.terms) {
    const std::string letters = m.Key();
    // Terms cancelled in Collect are still in the list, for instance 0x after x-x. They are left
    // out here, and when nothing remains the result is "0".
    if (m.coef.IsZero()) continue;
    std::string part;
    if (letters.empty())
      part = m.coef.ToPlain();
    else if (m.coef == CalcDecimal::FromInt(1))
      part = letters;
    else if (m.coef == CalcDecimal::FromInt(-1))
      part = "-" + letters;
    else
      part = m.coef.ToPlain() + letters;
    // A negative part brings its own sign, so only the others need a plus between them.
    if (!out.empty() && part[0] != '-') out += "+";
    out += part;
  }
  return out.empty() ? "0" : out;
}

// The written form of a value as an operand: in parentheses when it is more
// than one term.
std::string Operand(const Value& v) {
  const std::string t = Render(v);
  // A leading minus needs parentheses too, so -3 becomes "(-3)" and cannot run into the operator
  // before it. Text values are bracketed whatever they hold, since their structure is no longer
  // known.
  const bool single = !v.opaque && v.terms.size() <= 1 && (t.empty() || t[0] != '-');
  return single ? t : "(" + t + ")";
}

Value Opaque(std::string text) {
  Value v;
  v.opaque = true;
  v.text = std::move(text);
  return v;
}

// With a text value on either side the sum can only be written out, not computed.
Value AddValues(const Value& a, const Value& b, bool subtract) {
  if (a.opaque || b.opaque) {
    // The sign of b has to be worked into its text. When subtracting, text or several terms go
    // into "-(...)", while a single term just changes sign: "3" becomes "-3" and "-3" becomes
    // "+3".
    std::string rt = Render(b);
    if (subtract)
      rt =
          (b.opaque || b.terms.size() > 1) ? "-(" + rt + ")" : (rt[0] == '-' ? "+" + rt.substr(1) : "-" + rt);
    else if (rt[0] != '-')
      rt = "+" + rt;
    return Opaque(Render(a) + rt);
  }
  Value r = a;
  for (auto m : b.terms) {
    if (subtract) m.coef = m.coef.Negated();
    r.terms.push_back(std::move(m));
  }
  return r;
}

// acc + v (or acc - v) for polynomials, in place.
void AppendTerms(Value& acc, Value v, bool subtract) {
  for (auto& m : v.terms) {
    if (subtract) m.coef = m.coef.Negated();
    acc.terms.push_back(std::move(m));
  }
  // Collecting costs a key for each term, so it waits until the list passes the limit. Only if
  // that many distinct terms are left does the sum fail.
  if (acc.terms.size() > kMaxTerms) Collect(acc);
  if (acc.terms.size() > kMaxTerms) throw CalcError("too many terms");
}

// Polynomials are multiplied term by term and then collected: (a+b) times (a-b) gives a^2, -ab, ab
// and -b^2, and the middle pair merges to a zero term that Render skips.
Value MulValues(const Value& a, const Value& b) {
  if (a.opaque || b.opaque) {
    // the "1" put before a leading bracket, or a sign, leaves no trace
    const CalcDecimal one = CalcDecimal::FromInt(1);
    if (a.IsNumeric() && a.Number() == one) return b;
    if (b.IsNumeric() && b.Number() == one) return a;
    // A sign before an operand arrives as a factor of -1 (see SignedFraction), so it is written
    // back as a sign and not as "(-1)*".
    if (a.IsNumeric() && a.Number() == one.Negated()) return Opaque("-" + Operand(b));
    return Opaque(Operand(a) + "*" + Operand(b));
  }
  // Tested before expanding, on the raw count and not on the count after like terms merge: 64 by
  // 64 terms is exactly 4096 and passes, 64 by 65 throws.
  if (a.terms.size() * b.terms.size() > kMaxTerms) throw CalcError("too many terms");
  Value r;
  for (auto& x : a.terms)
    for (auto& y : b.terms) {
      Mono m;
      m.coef = x.coef.Mul(y.coef).RoundedSig(15);
      m.letters = x.letters;
      // Exponents of a shared letter add up: x^2 times x^3 gives x^5. For x times x^{-1} the sum
      // is 0, and the letter must go, or IsNumeric would not see the result as a number.
      for (auto& [c, e] : y.letters) {
        auto it = std::find_if(m.letters.begin(), m.letters.end(), [c = c](auto& p) { return p.first == c; });
        if (it == m.letters.end())
          m.letters.emplace_back(c, e);
        else
          it->second = it->second.Add(e);
      }
      std::erase_if(m.letters, [](auto& p) { return p.second.IsZero(); });
      std::sort(m.letters.begin(), m.letters.end(), [](auto& p, auto& q) { return p.first < q.first; });
      r.terms.push_back(std::move(m));
    }
  Collect(r);
  return r;
}

CalcDecimal PowerOf(const CalcDecimal& base, const CalcDecimal& exp) {
  // Zero is dealt with before the size estimate, because its logarithm is not finite. Here 0 to
  // the power 0 is 1.
  if (base.IsZero()) {
    if (exp.IsNegative()) throw CalcError("zero to a negative power");
    return exp.IsZero() ? CalcDecimal::FromInt(1) : CalcDecimal();
  }
  if (exp.IsZero()) return CalcDecimal::FromInt(1);
  if (base.IsNegative() && !exp.IsInteger()) throw CalcError("root of a negative number");
  // Size of the result before it is built: 9^9^9 stops here.
  const long double lg = std::log10(std::fabs(base.ToLongDouble())) * exp.ToLongDouble();
  if (!std::isfinite(lg) || lg > CalcDecimal::kMaxMagnitude) throw CalcError("power overflow");
  // A result too small to hold becomes 0, whereas one too large is an error.
  if (lg < -CalcDecimal::kMaxMagnitude) return CalcDecimal();
  if (exp.IsInteger() && std::fabs(exp.ToLongDouble()) <= 64) {
    // small whole exponents exactly (to 18 digits per step)
    std::int64_t n = exp.TruncToInt64();
    const bool invert = n < 0;
    if (invert) n = -n;
    CalcDecimal r = CalcDecimal::FromInt(1), b = base;
    // Square and multiply along the bits of n. For 3^5 (binary 101) r takes 3, b goes to 9 and
    // then 81, and r becomes 3 * 81 = 243.
    while (n > 0) {
      if (n & 1) r = r.Mul(b).RoundedSig(18);
      n >>= 1;
      // The square after the last bit would not be used, and it can be far larger than the result
      // itself.
      if (n > 0) b = b.Mul(b).RoundedSig(18);
    }
    // A negative exponent is inverted once at the end: 2^-3 is computed as 8 and then 1/8 = 0.125.
    if (invert) r = CalcDecimal::FromInt(1).Div(r);
    return r.RoundedSig(15);
  }
  // Fractional and larger exponents are computed on the absolute value. A negative base gets here
  // only with a whole exponent, so its sign follows from whether that exponent is odd.
  long double v = std::pow(std::fabs(base.ToLongDouble()), exp.ToLongDouble());
  if (base.IsNegative() && exp.TruncToInt64() % 2 != 0) v = -v;
  return CalcDecimal::FromLongDouble(v);
}

// Computes number to number and a single monomial to a number; the rest stays as text. So (2x^3)^2
// becomes 4x^6, but (a+b)^2 is written "(a+b)^{2}" and not expanded.
Value PowValues(const Value& a, const Value& b) {
  if (b.IsNumeric()) {
    const CalcDecimal e = b.Number();
    if (a.IsNumeric()) return Num(PowerOf(a.Number(), e));
    if (!a.opaque && a.terms.size() == 1) {
      Mono m = a.terms[0];
      m.coef = PowerOf(m.coef, e);
      for (auto& [c, x] : m.letters) x = x.Mul(e).RoundedSig(15);
      // With exponent 0 the letters all vanish and only the coefficient is left, which PowerOf has
      // made 1.
      std::erase_if(m.letters, [](auto& p) { return p.second.IsZero(); });
      Value r;
      r.terms.push_back(std::move(m));
      return r;
    }
  }
  return Opaque(Operand(a) + "^{" + Render(b) + "}");
}

CalcDecimal SquareRoot(const CalcDecimal& x) {
  if (x.IsNegative()) throw CalcError("root of a negative number");
  if (x.IsZero()) return x;
  return CalcDecimal::FromLongDouble(std::sqrt(x.ToLongDouble()));
}

// Recursive descent with one method per binding strength: Sum, Product, SignedFraction, Fraction,
// Implied, Root, Power, Atom. Atom goes back to Sum for a group or a special calculation. The
// methods share pos_: each one takes the tokens it understands and leaves pos_ on the first it
// does not, for its caller to judge. Errors leave as CalcError, after which the parser is not used
// again.
class Parser {
 public:
  Parser(const TokenList& list, bool forceNumeric, CalcRandom& random)
      : t_(list), forceNumeric_(forceNumeric), random_(random) {}

  Value Run() {
    if (t_.empty()) throw CalcError("empty formula");
    Value v = Sum();
    SkipSpaces();
    // Sum stops quietly at a token it cannot use, so a stray closing bracket is first noticed
    // here.
    if (pos_ < t_.size()) throw CalcError("unexpected token");
    return v;
  }

 private:
  // Skips spaces for good, so afterwards pos_ stands on the returned token and ++pos_ consumes
  // exactly that one. Null means the end of the list.
  const CalcToken* Peek() {
    SkipSpaces();
    return pos_ < t_.size() ? &t_[pos_] : nullptr;
  }
  void SkipSpaces() {
    while (pos_ < t_.size() && t_[pos_].Kind == kTokenOther && t_[pos_].Text == " ") ++pos_;
  }
  bool IsOp(const CalcToken* m, std::string_view text) {
    return m && m->Kind == kTokenOperator && m->Text == text;
  }
  bool IsSign(const CalcToken* m) {
    return m && m->Kind == kTokenOperator &&
           (m->Text == "＋" || m->Text == "－" || m->Text == "+" || m->Text == "-");
  }
  // Needs a token that is not null; callers test IsSign first.
  bool IsMinus(const CalcToken* m) { return m->Text == "－" || m->Text == "-"; }
  static bool IsOpen(const CalcToken& m) {
    if (m.Text == "(" || m.Text == "{") return m.Kind >= 0 && m.Kind < 24;
    return m.Kind == kTokenMarker && (m.Text == "\x01" || m.Text == "\x03");
  }
  // A closing marker is recognised by the negated marker kind alone, whatever its text.
  static bool IsClose(const CalcToken& m) {
    if (m.Text == ")" || m.Text == "}") return m.Kind < 24;
    return m.Kind == -kTokenMarker;
  }

  // sum := [sign] product {sign product}
  Value Sum() {
    // Starts as the number 0, which a leading minus then subtracts from: -x is taken as 0 - x.
    Value acc;
    bool first = true;
    while (true) {
      const CalcToken* m = Peek();
      bool subtract = false;
      // The sign is read before the product, so a leading minus covers the whole of it. After the
      // first product a missing sign means the sum has ended.
      if (IsSign(m)) {
        subtract = IsMinus(m);
        ++pos_;
      } else if (!first) {
        break;
      }
      Value term = Product();
      if (first && !subtract)
        acc = std::move(term);
      else if (!acc.opaque && !term.opaque)
        AppendTerms(acc, std::move(term), subtract);
      else
        acc = AddValues(acc, term, subtract);
      first = false;
    }
    // AppendTerms leaves like terms uncollected below the limit, so this is what merges them
    // before the value is handed on.
    if (!acc.opaque) Collect(acc);
    return acc;
  }

  // An operand of "×" and its kin: a sign directly before it belongs to it.
  Value SignedFraction() {
    // Sum has already taken the sign in front of a product, so this finds a further one. In the
    // tokens 2 - - 3 Sum takes the first minus and this method the second, which gives 5.
    const CalcToken* m = Peek();
    if (IsSign(m)) {
      const bool minus = IsMinus(m);
      ++pos_;
      Value v = Fraction();
      return minus ? MulValues(Num(CalcDecimal::FromInt(-1)), v) : v;
    }
    return Fraction();
  }

  Value Product() {
    // The operators have equal rank and are worked from left to right: 8÷2×3 is 4×3 = 12.
    Value acc = SignedFraction();
    while (true) {
      const CalcToken* m = Peek();
      if (!m || m->Kind != kTokenOperator) break;
      const std::string op = m->Text;
      // Another operator, such as a plus, is left unread and ends the product.
      if (op != "×" && op != "*" && op != "÷" && op != "#" && op != " div " && op != " mod " &&
          op != " ÷I " && op != " ÷J " && op != " ÷K ")
        break;
      ++pos_;
      Value rhs = SignedFraction();
      if (op == "×" || op == "*") {
        acc = MulValues(acc, rhs);
        continue;
      }
      // Only multiplication can take letters. A division with a letter in either operand is kept
      // as text, even where it would come out even.
      if (!acc.IsNumeric() || !rhs.IsNumeric()) {
        std::string shown = op == "÷"       ? "#"
                            : op == " div " ? "#D"
                            : op == " mod " ? "#M"
                            : op == " ÷I "  ? "#I"
                            : op == " ÷J "  ? "#J"
                            : op == " ÷K "  ? "#K"
                                            : op;
        acc = Opaque(Operand(acc) + shown + Operand(rhs));
        continue;
      }
      acc = Num(Divide(acc.Number(), rhs.Number(), op));
    }
    return acc;
  }

  static CalcDecimal Divide(const CalcDecimal& a, const CalcDecimal& b, const std::string& op) {
    if (op == "÷" || op == "#") return a.Div(b).RoundedSig(15);
    if (op == " div " || op == " mod ") {
      // Both operands lose their decimals before dividing: 7.9 and 2.5 count as 7 and 2, so div
      // gives 3 and mod gives 1. The remainder takes the sign of the dividend: -7 mod 2 is -1.
      const CalcDecimal ta = a.Trunc(), tb = b.Trunc();
      if (tb.IsZero()) throw CalcError("division by zero");
      auto ia = ta.ToInt64(), ib = tb.ToInt64();
      // The smallest 64-bit value divided by -1 does not fit in 64 bits. That pair, and operands
      // beyond 64 bits, take the decimal route below.
      if (ia && ib && !(*ia == INT64_MIN && *ib == -1)) {
        return CalcDecimal::FromInt(op == " div " ? *ia / *ib : *ia % *ib);
      }
      const CalcDecimal q = ta.Div(tb).Trunc();
      return op == " div " ? q : ta.Sub(q.Mul(tb)).RoundedSig(15);
    }
    if (b.IsZero()) throw CalcError("division by zero");
    // Rounding comes before Trunc, so a quotient a hair below a whole number counts as that
    // number. For 7.5 and 2 the quotient is 3.75: " ÷I " gives 3, " ÷J " gives 0.75 and " ÷K "
    // gives 7.5 - 3 * 2 = 1.5.
    const CalcDecimal q = a.Div(b).RoundedSig(15);
    if (op == " ÷I ") return q.Trunc();
    if (op == " ÷J ") return q.Frac();
    return a.Sub(q.Trunc().Mul(b)).RoundedSig(15);  // " ÷K "
  }

  // fraction := implied ["&" implied "/" implied] {"/" implied}
  Value Fraction() {
    Value acc = Implied();
    const CalcToken* m = Peek();
    // A mixed number becomes one improper fraction: 2&1/3 has the numerator 1 + 3 * 2 = 7 and is
    // 7/3. A sign in front was taken by a caller and so applies to the whole number and the
    // fraction together.
    if (IsOp(m, "&")) {
      ++pos_;
      Value b = Implied();
      if (!IsBar(Peek())) throw CalcError("mixed number without a fraction");
      ++pos_;
      Value c = Implied();
      if (!acc.IsNumeric() || !b.IsNumeric() || !c.IsNumeric())
        acc = Opaque(Operand(acc) + "&" + Operand(b) + "/" + Operand(c));
      else {
        const CalcDecimal cv = c.Number();
        const CalcDecimal num = b.Number().Add(cv.Mul(acc.Number()).RoundedSig(15));
        acc = Num(num.Div(cv));
      }
    }
    // Bars are worked from left to right: 12/3/2 is 2. With letters on either side the fraction is
    // written out in braces, but a polynomial over the number 0 is still an error and not text.
    while (IsBar(Peek())) {
      ++pos_;
      Value d = Implied();
      if (d.IsNumeric() && acc.IsNumeric())
        acc = Num(acc.Number().Div(d.Number()));
      else if (d.IsNumeric() && !acc.opaque && d.Number().IsZero())
        throw CalcError("division by zero");
      else
        acc = Opaque("{" + Render(acc) + "}/{" + Render(d) + "}");
    }
    return acc;
  }
  static bool IsBar(const CalcToken* m) { return m && m->Kind == kTokenFraction && m->Text == "/"; }

  // implied := root {blank root}
  Value Implied() {
    // A blank token multiplies and binds more tightly than the fraction bar: 1 / 2 blank 3 is 1/6,
    // not 3/2.
    Value acc = Root();
    while (true) {
      const CalcToken* m = Peek();
      if (!m || m->Kind != kTokenBlank) break;
      ++pos_;
      acc = MulValues(acc, Root());
    }
    return acc;
  }

  // root := "@" power | power ["@" power]
  Value Root() {
    const CalcToken* m = Peek();
    // Stands for the missing coefficient when "@" comes first. Otherwise the first power read is
    // the coefficient, or the whole result when no "@" follows.
    Value coef = Num(CalcDecimal::FromInt(1));
    if (!(m && m->Kind == kTokenRoot && m->Text == "@")) {
      coef = Power();
      m = Peek();
      if (!(m && m->Kind == kTokenRoot && m->Text == "@")) return coef;
    }
    ++pos_;
    Value radicand = Power();
    if (!radicand.IsNumeric()) return Opaque(Operand(coef) + "@" + Operand(radicand));
    const CalcDecimal r = radicand.Number();
    if (r.IsNegative()) throw CalcError("root of a negative number");
    if (coef.IsNumeric()) {
      // coefficient times root in extended precision, then 15 digits
      return Num(CalcDecimal::FromLongDouble(coef.Number().ToLongDouble() * std::sqrt(r.ToLongDouble())));
    }
    // A coefficient with letters is multiplied by the computed root: x@4 gives 2x.
    return MulValues(coef, Num(SquareRoot(r)));
  }

  // power := atom {"^" atom}; on a term the power takes its last letter
  Value Power() {
    // Spaces must be skipped before start is noted, otherwise t_[start] could be a space and the
    // test for a term below would fail.
    SkipSpaces();
    const std::size_t start = pos_;
    Value base = Atom();
    const bool termBase = start < t_.size() && t_[start].Kind == kTokenTerm;
    while (true) {
      const CalcToken* m = Peek();
      if (!(m && m->Kind == kTokenSuperscript && m->Text == "^")) break;
      ++pos_;
      Value e = ExponentAtom();
      // In 2xy^3 only y is raised; TermValue has put the last written letter at the back for this.
      // A group such as (2xy)^3 is no term token and goes to PowValues, which raises every factor.
      if (termBase && !base.opaque && base.terms.size() == 1 && !base.terms[0].letters.empty() &&
          e.IsNumeric()) {
        Mono& mono = base.terms[0];
        auto& last = mono.letters.back();
        last.second = last.second.Mul(e.Number()).RoundedSig(15);
        std::erase_if(mono.letters, [](auto& p) { return p.second.IsZero(); });
        continue;
      }
      // Repeated powers are worked from left to right: 2^3^2 is 8^2 = 64.
      base = PowValues(base, e);
    }
    return base;
  }

  // Lets one sign stand directly after "^", as in 2^-3, where the sign belongs to the exponent and
  // not to a sum.
  Value ExponentAtom() {
    const CalcToken* m = Peek();
    if (IsSign(m)) {
      const bool minus = IsMinus(m);
      ++pos_;
      Value v = Atom();
      return minus ? MulValues(Num(CalcDecimal::FromInt(-1)), v) : v;
    }
    return Atom();
  }

  Value Atom() {
    const CalcToken* m = Peek();
    if (!m) throw CalcError("operand missing");
    if (m->Kind == kTokenTerm) {
      ++pos_;
      return TermValue(*m);
    }
    // The test of the text keeps a comma from being taken for the name of a special calculation.
    if (IsSpecialCalcKind(m->Kind) && m->Text != ",") {
      const int kind = m->Kind;
      ++pos_;
      return Special(kind);
    }
    if (IsOpen(*m)) {
      if (++depth_ > kMaxDepth) throw CalcError("nesting too deep");
      ++pos_;
      Value v = Sum();
      const CalcToken* c = Peek();
      // A group still open at the end of the list counts as closed there, so "(2+3" is 5. Any
      // other token in place of the closing one is an error.
      if (c) {
        if (!IsClose(*c)) throw CalcError("group not closed");
        ++pos_;
      }
      --depth_;
      return v;
    }
    throw CalcError("not an operand");
  }

  // Reads a term such as 3x2y, with number part "3" and letter part "x2y", as 3 times x^2 times y.
  // With forceNumeric_ the letters are dropped and 3x counts as 3.
  Value TermValue(const CalcToken& m) {
    Mono mono;
    mono.coef = CalcDecimal::ParseOrThrow(m.NumberPart.empty() ? "1" : m.NumberPart);
    if (!m.LetterPart.empty() && !forceNumeric_) {
      const std::string& l = m.LetterPart;
      std::size_t i = 0;
      while (i < l.size()) {
        const char c = l[i++];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) throw CalcError("not a letter");
        // Digits right after a letter are its exponent, and a decimal point is allowed: x2.5 is x
        // to the power 2.5.
        std::string exp;
        while (i < l.size() && ((l[i] >= '0' && l[i] <= '9') || l[i] == '.')) exp += l[i++];
        const CalcDecimal e = exp.empty() ? CalcDecimal::FromInt(1) : CalcDecimal::ParseOrThrow(exp);
        // A letter written twice is stored once with the exponents added: xyx becomes x^2 and y.
        auto it =
            std::find_if(mono.letters.begin(), mono.letters.end(), [c](auto& p) { return p.first == c; });
        if (it == mono.letters.end())
          mono.letters.emplace_back(c, e);
        else
          it->second = it->second.Add(e);
      }
      std::erase_if(mono.letters, [](auto& p) { return p.second.IsZero(); });
      std::stable_sort(mono.letters.begin(), mono.letters.end(),
                       [](auto& p, auto& q) { return p.first < q.first; });
      // a power written after the term applies to its last written letter
      if (!mono.letters.empty()) {
        const char lastWritten = [&] {
          for (std::size_t k = l.size(); k-- > 0;)
            if ((l[k] >= 'a' && l[k] <= 'z') || (l[k] >= 'A' && l[k] <= 'Z')) return l[k];
          return l[0];
        }();
        auto it = std::find_if(mono.letters.begin(), mono.letters.end(),
                               [lastWritten](auto& p) { return p.first == lastWritten; });
        // For "yx" the sorted order is x, y, but x was written last. It moves to the back, so that
        // Power raises x in yx^2.
        if (it != mono.letters.end() && it + 1 != mono.letters.end()) {
          auto p = *it;
          mono.letters.erase(it);
          mono.letters.push_back(p);  // sorted again by Collect's key order below
        }
      }
    }
    Value v;
    v.terms.push_back(std::move(mono));
    return v;
  }

  // Reads the arguments from "(" to ")" as full sums, so special calculations can be nested. The
  // end of the list also closes it. At least one argument is stored before the loop can end, so
  // args[0] exists below.
  Value Special(int kind) {
    const CalcToken* open = Peek();
    if (!open || open->Text != "(") throw CalcError("special calculation without arguments");
    ++pos_;
    std::vector<CalcDecimal> args;
    while (true) {
      Value v = Sum();
      if (!v.IsNumeric()) throw CalcError("special calculation of letters");
      args.push_back(v.Number());
      const CalcToken* m = Peek();
      if (m && m->Text == ",") {
        ++pos_;
        continue;
      }
      if (m && m->Text == ")") {
        ++pos_;
        break;
      }
      if (!m) break;
      throw CalcError("special calculation not closed");
    }
    auto need = [&](std::size_t n) {
      if (args.size() != n) throw CalcError("wrong number of arguments");
    };
    CalcDecimal r;
    switch (kind) {
      case kTokenFRA: {
        need(2);
        const std::int64_t part = args[1].TruncToInt64();
        if (part < 0 || part > 3) throw CalcError("FRA part");
        // Parts 0 to 3 become modes 2 to 5 of FormatFraction. For 2.5, which is 5/2, they give the
        // denominator 2, the numerator 5, the remainder 1 and the whole part 2.
        const std::string t = FormatFraction(args[0].ToPlain(), static_cast<int>(part) + 2);
        r = CalcDecimal::ParseOrThrow(t);
        break;
      }
      case kTokenNUM:
        need(2);
        // The clamp ends one step outside the valid 0 to 5 on both sides. A huge method number
        // thus survives the cast to int as a value that NumberFunction still rejects.
        r = NumberFunction(args[0],
                           static_cast<int>(std::clamp<std::int64_t>(args[1].TruncToInt64(), -1, 6)));
        break;
      case kTokenROU:
        need(3);
        r = RoundFunction(args[0], args[1], args[2]);
        break;
      case kTokenRAN:
        need(3);
        r = RandomInRange(args[0], args[1], args[2], random_);
        break;
      case kTokenPRI:
        need(3);
        r = PrimeFunction(args[0], args[1], args[2]);
        break;
      case kTokenMIN:
      case kTokenMAX:
        r = args[0];
        for (std::size_t i = 1; i < args.size(); ++i)
          if ((kind == kTokenMIN) ? args[i] < r : r < args[i]) r = args[i];
        break;
      default: {  // LCM, GCD
        std::int64_t acc = 0;
        for (std::size_t i = 0; i < args.size(); ++i) {
          std::int64_t x = args[i].TruncToInt64();
          // This value has no positive counterpart in 64 bits, so the negation on the next line
          // would overflow.
          if (x == INT64_MIN) throw CalcError("integer out of range");
          x = x < 0 ? -x : x;
          if (x == 0) throw CalcError(kind == kTokenGCD ? "GCD of 0" : "LCM of 0");
          if (i == 0) {
            acc = x;
            continue;
          }
          if (kind == kTokenGCD) {
            acc = Gcd64(acc, x);
          } else {
            // Dividing before multiplying keeps the intermediate value no larger than the result:
            // for 4 and 6 it is 4 / 2 * 6 = 12. The product can still exceed 64 bits and is
            // checked.
            const std::int64_t g = Gcd64(acc, x);
            std::int64_t out;
            if (__builtin_mul_overflow(acc / g, x, &out)) throw CalcError("LCM overflow");
            acc = out;
          }
        }
        r = CalcDecimal::FromInt(acc);
        break;
      }
    }
    return Num(r);
  }

  // Held by reference, as is random_, so both must outlive the parser.
  const TokenList& t_;
  bool forceNumeric_;
  CalcRandom& random_;
  // The next unread token. It only moves forward; no method goes back to try another reading.
  std::size_t pos_ = 0;
  int depth_ = 0;
};

// Turns 1.5E-7 into "1.5×10^{-7}"; text without an E is returned unchanged.
std::string ExponentFormToMarkup(const std::string& general) {
  const std::size_t e = general.find('E');
  if (e == std::string::npos) return general;
  return general.substr(0, e) + "×10^{" + general.substr(e + 1) + "}";
}

}  // namespace

// Evaluates the list and writes the value in the form chosen by method. A CalcError from either
// stage becomes the error text and does not reach the caller. A result with letters is rendered as
// it is, and method has no effect on it.
std::string FormatCalcResult(const TokenList& list, int method, bool forceNumeric, CalcRandom& random) {
  Value v;
  try {
    v = Parser(list, forceNumeric, random).Run();
  } catch (const CalcError&) {
    return std::string(kCalcErrorText);
  }
  if (!v.IsNumeric()) return Render(v);
  bool bar = false;
  // Remembers whether the formula itself used a fraction bar, which decides the form of the result
  // when no explicit one is asked for.
  for (auto& m : list)
    if (m.Kind == kTokenFraction && m.Text == "/") bar = true;
  using namespace calcmethod;
  const bool known = method == 0 || method == 1 || method == 2 || method == 3 ||
                     (method >= 10 && method <= 13) || (method >= 20 && method <= 25) ||
                     (method >= 30 && method <= 32);
  if (!known) method = kDecimal;
  try {
    CalcDecimal x = v.Number().RoundedSig(15);
    // The highest group is tested first, because a root method would also pass the kAbs test.
    // Subtracting the start of the group gives the method number of the helper.
    if (method >= kRoot) return SimplifyRoot(x.ToPlain(), method - kRoot);
    if (method >= kAbs) x = NumberFunction(x, method - kAbs);
    // As written, 1/2+1/4 is shown as 3/4 because it holds a bar, while 0.5+0.25 is shown as 0.75.
    // Results of the kAbs group follow the same rule.
    const bool fractionDisplay = method == kFraction || method == kMixed ||
                                 (method >= kDenominator && method <= kWholePart) ||
                                 ((method == kAsWritten || method >= kAbs) && bar);
    if (fractionDisplay) {
      // Modes of FormatFraction: 0 is a plain fraction, 1 a mixed number, and 2 to 5 are single
      // parts of it.
      int mode = 0;
      if (method == kMixed)
        mode = 1;
      else if (method >= kDenominator && method <= kWholePart)
        mode = method - 8;
      return FormatFraction(x.ToPlain(), mode);
    }
    const std::string general = x.ToGeneral(15);
    if (general.find('E') != std::string::npos) return ExponentFormToMarkup(general);
    return CleanFloatNoise(x).ToPlain();
  } catch (const CalcError&) {
    return std::string(kCalcErrorText);
  }
}

std::string CalculateFormula(std::string_view formula, int method, bool forceNumeric, CalcRandom& random) {
  // A formula longer than any school formula is refused rather than worked
  // through: the token passes grow with the square of the length.
  constexpr std::size_t kMaxFormulaBytes = 4000;
  // The limit counts bytes and not characters, and it is tested before the token list is built,
  // since building it is the costly part.
  if (formula.size() > kMaxFormulaBytes) return std::string(kCalcErrorText);
  return FormatCalcResult(BuildTokenList(formula, true), method, forceNumeric, random);
}

}  // namespace pm

// script/expression.cpp: numeric expressions.
//
// An expression is scanned into items (values read at once, operators,
// parentheses), converted to postfix with two left-associative precedence
// levels and evaluated on a stack. A sign minus is read as "0 -" with the low
// precedence; scripts rely on 2*-3 being -3 and 5--3 being 2.
#include <cstdint>
#include <vector>

#include "app/engine.h"
#include "common/fatal.h"
#include "script/operands.h"

namespace velmarin {
namespace {

enum class ItemKind : uint8_t { Value, Op, Open, Close };

struct Item {
	ItemKind kind;
	char op;  // '+', '-', '*', '/', '%' (mod)
	int32_t value;
};

// A list that stays on the stack for the short expressions scripts write.
template <typename T, size_t N>
class SmallList {
public:
	void push_back(const T &v) {
		if (size_ < N) {
			inline_[size_++] = v;
			return;
		}
		if (heap_.empty()) heap_.assign(inline_, inline_ + N);
		heap_.push_back(v);
		++size_;
	}
	T &operator[](size_t i) { return size_ <= N ? inline_[i] : heap_[i]; }
	size_t size() const { return size_; }
	T &back() { return (*this)[size_ - 1]; }
	void pop_back() {
		--size_;
		if (!heap_.empty()) heap_.pop_back();
		if (size_ == N) heap_.clear();
	}

private:
	T inline_[N];
	std::vector<T> heap_;
	size_t size_ = 0;
};

using Items = SmallList<Item, 32>;

[[noreturn]] void BadExpression() { ReportFatalU8("エラー", "式が間違っています"); }

bool IsModOperator(const ScriptText &s) {
	auto lower = [&](int k) { return static_cast<uint8_t>(s.Byte(s.pos + k) | 0x20); };
	if (lower(0) != 'm' || lower(1) != 'o' || lower(2) != 'd') return false;
	uint8_t after = s.Byte(s.pos + 3);
	return after == ' ' || after == '\t' || after == '\n';
}

// `operand`: a first value is already in `items`.
void Scan(Engine &e, Items &items, bool operand) {
	ScriptText &s = e.script;
	int depth = 0;
	for (;;) {
		SkipBlanks(s);
		uint8_t b = s.Peek();
		switch (b) {
		case '\0':
			return;
		case '(':
		case ')':
			items.push_back(Item{b == '(' ? ItemKind::Open : ItemKind::Close, 0, 0});
			depth += b == '(' ? 1 : -1;
			// Our choice: parentheses nested deeper than the other readers may
			// go are a malformed expression.
			if (depth > kMaxReaderNesting) BadExpression();
			++s.pos;
			continue;
		case '*':
		case '+':
		case '/':
			if (!operand) BadExpression();
			operand = false;
			items.push_back(Item{ItemKind::Op, static_cast<char>(b), 0});
			++s.pos;
			continue;
		case '-':
			if (operand) {
				operand = false;
			} else {
				items.push_back(Item{ItemKind::Value, 0, 0});  // kept: a sign is "0 -"
			}
			items.push_back(Item{ItemKind::Op, '-', 0});
			++s.pos;
			continue;
		default:
			break;
		}
		if ((b | 0x20) == 'm' && IsModOperator(s)) {
			if (!operand) BadExpression();
			operand = false;
			items.push_back(Item{ItemKind::Op, '%', 0});
			s.pos += 4;
			continue;
		}
		if (operand) {
			if (depth != 0) ReportFatalU8("エラー", "式のカッコの対応が間違っています");
			return;
		}
		items.push_back(Item{ItemKind::Value, 0, ReadNumericTerm(e)});
		operand = true;
	}
}

// Converts the items to postfix, appending to `out`, in one pass: an open
// parenthesis keeps the operators waiting outside it on a stack of its own
// (never the C++ stack), and its ')' takes them back.
void ToPostfix(Items &items, Items &out) {
	struct Pending {
		char tight = 0, loose = 0;
	};
	SmallList<Pending, 8> outer;  // one entry per open parenthesis
	Pending now;
	auto emitTight = [&] {
		if (now.tight) out.push_back(Item{ItemKind::Op, now.tight, 0});
	};
	auto closeGroup = [&] {
		if (now.loose) out.push_back(Item{ItemKind::Op, now.loose, 0});
		now = outer.back();
		outer.pop_back();
		emitTight();
	};
	for (size_t i = 0; i < items.size(); ++i) {
		const Item it = items[i];
		switch (it.kind) {
		case ItemKind::Value:
			out.push_back(it);
			emitTight();
			break;
		case ItemKind::Op:
			if (it.op == '+' || it.op == '-') {
				if (now.loose) out.push_back(Item{ItemKind::Op, now.loose, 0});
				now.tight = 0;
				now.loose = it.op;
			} else {
				now.tight = it.op;
			}
			break;
		case ItemKind::Open:
			outer.push_back(now);
			now = Pending{};
			break;
		case ItemKind::Close:
			if (outer.size() == 0) BadExpression();
			closeGroup();
			break;
		}
	}
	// Without its ')' (the script ended) a group runs to the end.
	while (outer.size() > 0) closeGroup();
	if (now.loose) out.push_back(Item{ItemKind::Op, now.loose, 0});
}

int32_t Apply(char op, int32_t a, int32_t b) {
	// Computed in unsigned 32 bits: every operation wraps.
	uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
	switch (op) {
	case '+': return static_cast<int32_t>(ua + ub);
	case '-': return static_cast<int32_t>(ua - ub);
	case '*': return static_cast<int32_t>(ua * ub);
	case '/':
		// Our choice: division by zero is the fatal error the div command reports.
		if (b == 0) ReportFatalU8("０除算エラー", "０で除算しました。");
		if (b == -1) return static_cast<int32_t>(0u - ua);
		return a / b;
	default:
		if (b == 0) ReportFatalU8("０除算エラー", "０で剰余演算しました。");
		if (b == -1) return 0;
		return a % b;
	}
}

// True when the byte after a complete operand continues the expression.
inline bool ContinuesExpression(const ScriptText &s) {
	switch (s.Peek()) {
	case '(': case ')': case '*': case '+': case '/': case '-': return true;
	case 'm': case 'M': return IsModOperator(s);
	default: return false;
	}
}

}  // namespace

int32_t ReadExpression(Engine &e) {
	ScriptText &s = e.script;
	SkipBlanks(s);
	uint8_t b = s.Peek();
	bool startsWithTerm = (b >= '0' && b <= '9') || b == '%';
	int32_t first = 0;
	if (startsWithTerm) {
		// Most operands are one term: read it and stop when nothing follows.
		first = ReadNumericTerm(e);
		SkipBlanks(s);
		if (!ContinuesExpression(s)) return first;
	}
	Items items, postfix;
	if (startsWithTerm) items.push_back(Item{ItemKind::Value, 0, first});
	Scan(e, items, startsWithTerm);
	ToPostfix(items, postfix);
	SmallList<int32_t, 32> stack;
	for (size_t i = 0; i < postfix.size(); ++i) {
		const Item &it = postfix[i];
		if (it.kind == ItemKind::Value) {
			stack.push_back(it.value);
			continue;
		}
		if (stack.size() < 2) BadExpression();
		int32_t b = stack.back();
		stack.pop_back();
		int32_t a = stack.back();
		stack.pop_back();
		stack.push_back(Apply(it.op, a, b));
	}
	if (stack.size() != 1) BadExpression();
	return stack.back();
}

}  // namespace velmarin

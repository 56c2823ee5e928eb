/*
 * Keeps for each class a duplicate-free list of polynomials in ascending size order and eliminates
 * variables by substitution. SubstituteInClass does the work for both the solving and the renaming
 * path; the first notes classes that gain a value, so that PropagateSolvedClasses can carry it
 * further. A clash of values sets gContradiction, which stops the propagation.
 */
#include "checker/checker/class_polynomials.h"

#include <utility>
#include <vector>

#include "checker/base/errors.h"

namespace checker::checker {

namespace cb = ::checker::base;

namespace {

ClassRec& Rec(int32_t k) {
    return gClasses[static_cast<size_t>(k)];
}

// x(v) := p in every polynomial of class d that contains it; `noted` null: nothing is noted.
bool SubstituteInClass(int32_t d, int32_t v, const cb::PolynomialObj& p, NotedClasses* noted) {
    // Substitution changes the size and can create equal polynomials, so the affected ones are
    // taken out and inserted again to keep the order. With v = 3 and p = 2, x3 + 1 becomes 3: a
    // class without a value gets 3, one with the value 5 gives a contradiction.
    ClassRec& r = Rec(d);
    std::vector<std::unique_ptr<cb::PolynomialObj>> taken;
    for (size_t i = 0; i < r.polynomials.size();) {
        if (r.polynomials[i]->HasVariable(v)) {
            taken.push_back(std::move(r.polynomials[i]));
            r.polynomials.erase(r.polynomials.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& q : taken) {
        cb::SubstituteVariable(*q, v, p);
        if (q->IsConstant()) {
            cb::RComplex c;
            q->GetConstant(c);
            if (!r.value.known) {
                if (noted != nullptr)
                    noted->insert(d);
                r.value.known = true;
                r.value.value = c;
            } else if (!cb::RComplexEq(r.value.value, c)) {
                gContradiction = true;
            }
        }
        InsertPolynomial(r, std::move(q));
    }
    // The pointers in taken have been moved away, but its size still tells whether a polynomial
    // was hit.
    return !taken.empty();
}

int32_t TakeFirst(NotedClasses& noted) {
    const int32_t k = *noted.begin();
    noted.erase(noted.begin());
    // The noted class may have been merged since, so its current class is used.
    const int32_t a = CurrentClass(k);
    if (!Rec(a).alive)
        cb::InternalError(3453);
    return a;
}

}  // namespace

std::unique_ptr<cb::PolynomialObj> ClassVariable(int32_t k) {
    return std::make_unique<cb::PolynomialObj>(cb::COne, k);
}

void InsertPolynomial(ClassRec& r, std::unique_ptr<cb::PolynomialObj> p) {
    auto it = r.polynomials.begin();
    for (; it != r.polynomials.end(); ++it) {
        const int order = cb::ComparePolynomialsBySize(**it, *p);
        if (order == 0)
            return;
        if (order > 0)
            break;
    }
    r.polynomials.insert(it, std::move(p));
}

bool SubstituteClassVariable(int32_t v, const cb::PolynomialObj& p, NotedClasses& noted) {
    // Putting in a p that itself contains x(v) would bring the variable back.
    if (p.HasVariable(v))
        return false;
    // p may be a polynomial of one of the classes changed below.
    const cb::PolynomialObj value(p);
    // The class of v keeps its own equations, which are what x(v) stands for.
    const int32_t own = CurrentClass(v);
    bool any = false;
    for (int32_t d = 1; d <= gClassCount; ++d) {
        if (d != own && Rec(d).alive && SubstituteInClass(d, v, value, &noted))
            any = true;
    }
    return any;
}

void PropagateSolvedClasses(NotedClasses& noted) {
    while (!noted.empty() && !gContradiction) {
        const int32_t a = TakeFirst(noted);
        if (Rec(a).polynomials.size() == 1)
            SubstituteClassVariable(a, *Rec(a).polynomials.front(), noted);
    }
    // Repeats until a whole round replaces nothing. If class 2 has the single polynomial 3, class
    // 5 with x2 + 1 gets the value 4 and is noted, so x5 is replaced next.
    bool any = true;
    while (any && !gContradiction) {
        any = false;
        for (int32_t k = 1; k <= gClassCount; ++k) {
            if (Rec(k).alive && Rec(k).value.known && Rec(k).polynomials.size() == 1)
                noted.insert(k);
        }
        while (!noted.empty() && !gContradiction) {
            const int32_t a = TakeFirst(noted);
            if (Rec(a).polynomials.size() == 1 &&
                SubstituteClassVariable(a, *Rec(a).polynomials.front(), noted))
                any = true;
        }
    }
    noted.clear();
}

void RenameClassVariable(int32_t a, int32_t b) {
    const auto p = ClassVariable(b);
    for (int32_t d = 1; d <= gClassCount; ++d) {
        // Unlike in SubstituteClassVariable, the equations of class b are changed too. With x5 :=
        // x2, x5 - x2 becomes 0, so renaming can also give a class a value.
        if (d != a && Rec(d).alive)
            SubstituteInClass(d, a, *p, nullptr);
    }
}

void RenameMergedVariables() {
    for (int32_t i = 1; i <= gClassCount && !gContradiction; ++i) {
        const int32_t a = CurrentClass(i);
        if (a != i && !Rec(a).polynomials.empty())
            RenameClassVariable(i, a);
    }
}

}  // namespace checker::checker

// Name tables of the checker's XML files, hashed at compile time for the lookups (the sorted
// order only proves the names distinct), and the quoting and name encoding of attribute texts.
#include "checker/base/xml_names.h"

#include <algorithm>
#include <array>

#include "checker/base/errors.h"

namespace checker::base {

namespace {

// clang-format off
constexpr std::array<std::string_view, kXMLElemCount> kElemNames = {
    "Unknown", "Abstractness", "Adjective", "And", "Antisymmetry", "ArgTypes", "Article",
    "ArticleID", "Associativity", "Assume", "BlockThesis", "By", "ByExplanations", "CCluster",
    "Canceled", "Case", "CaseBlock", "Cluster", "Coherence", "Commutativity", "Compatibility",
    "ComplexNr", "Conclusion", "Connectedness", "Consider", "Consistency", "Const", "ConstrCount",
    "ConstrCounts", "ConstrDef", "Constructor", "Constructors", "Correctness", "DefFunc",
    "DefMeaning", "DefPred", "DefTheorem", "Definiens", "Definientia", "Definition",
    "DefinitionBlock", "EndPosition", "EqArgs", "ErrorCluster", "ErrorFrm", "ErrorIdentify",
    "ErrorInf", "ErrorTrm", "Essentials", "Existence", "Expansion", "FCluster", "Field", "Fields",
    "For", "Format", "Formats", "Fraenkel", "FreeVar", "From", "FromExplanations", "Func",
    "FuncInstance", "Given", "Idempotence", "Identify", "IdentifyRegistration",
    "IdentifyRegistrations", "IdentifyWithExp", "InfConst", "Int", "Involutiveness",
    "Irreflexivity", "Is", "It", "IterEquality", "IterStep", "JustifiedProperty",
    "JustifiedTheorem", "LambdaVar", "Let", "LocusVar", "Monomial", "Not", "NotationBlock",
    "Notations", "Now", "Num", "Pair", "PartialDef", "Pattern", "PerCases", "PerCasesReasoning",
    "PolyEval", "Polynomial", "PoweredVar", "Pred", "PredInstance", "Priority", "PrivFunc",
    "PrivPred", "Projectivity", "Proof", "Properties", "Proposition", "QuaTrm", "RCluster",
    "RationalNr", "Reconsider", "Ref", "Reflexivity", "Registration", "RegistrationBlock",
    "Registrations", "Requirement", "Requirements", "Reservation", "Scheme", "SchemeBlock",
    "SchemeFuncDecl", "SchemeInstantiation", "SchemePredDecl", "SchemePremises", "Schemes", "Set",
    "Signature", "SignatureWithCounts", "SkippedProof", "StructLoci", "Suppose", "SupposeBlock",
    "Symbol", "SymbolCount", "Symbols", "Symmetry", "Take", "TakeAsVar", "Theorem", "Theorems",
    "Thesis", "ThesisExpansions", "Transitivity", "Typ", "UnexpectedProp", "Uniqueness",
    "UnknownCorrCond", "Var", "Verum", "Visible", "Vocabularies", "Vocabulary",};
// clang-format on

// clang-format off
constexpr std::array<std::string_view, kXMLAttrCount> kAttrNames = {
    "unknown", "absnr", "absredefnr", "aggregbase", "aid", "antonymic", "argnr", "articlenr",
    "col", "constrkind", "constrnr", "defnr", "denominator", "expandable", "exponent", "formatnr",
    "kind", "instnr", "leftargnr", "line", "linked", "qovfiles", "name", "nr", "numerator", "pid",
    "propertyarg1", "propertyarg2", "redefaid", "redefnr", "redefinition", "relnr", "reqname",
    "rightsymbolnr", "schemenr", "structmodeaggrnr", "superfluous", "symbolnr", "value", "vid",
    "x", "y",};

// clang-format on

/// The table's indices in the order of their names.
template <size_t N>
constexpr std::array<uint8_t, N> SortedOrder(const std::array<std::string_view, N>& names) {
    // The names stay where they are, since their positions are the enumeration values; only
    // indices are sorted. For the attributes order[0] is 1, because "absnr" sorts first. An index
    // must fit in a byte.
    std::array<uint8_t, N> order{};
    for (size_t i = 0; i < N; ++i)
        order[i] = static_cast<uint8_t>(i);
    std::sort(
        order.begin(), order.end(), [&names](uint8_t a, uint8_t b) { return names[a] < names[b]; });
    return order;
}

constexpr auto kElemOrder = SortedOrder(kElemNames);
constexpr auto kAttrOrder = SortedOrder(kAttrNames);

template <size_t N>
constexpr bool AllDistinct(const std::array<std::string_view, N>& names,
                           const std::array<uint8_t, N>& order) {
    for (size_t i = 1; i < N; ++i) {
        // Equal names end up side by side after sorting, so comparing neighbours is enough. The
        // comparison is strict, and equality therefore fails it.
        if (!(names[order[i - 1]] < names[order[i]]))
            return false;
    }
    return true;
}

// A repeated name would leave its later index out of reach, because Lookup returns the first match
// on the probe path. Two or more entries without an initialiser are empty views and fail here as
// well.
static_assert(AllDistinct(kElemNames, kElemOrder), "element names must be distinct");
static_assert(AllDistinct(kAttrNames, kAttrOrder), "attribute names must be distinct");
// These checks tie the tables to the enumerations. A name added to only one of the two shifts
// everything behind it, which the checks on the last entries, "Vocabulary" and "y", bring to light
// at compile time.
static_assert(kElemNames[elByExplanations] == "ByExplanations");
static_assert(kElemNames[elVocabulary] == "Vocabulary");
static_assert(kAttrNames[atQovfiles] == "qovfiles");
static_assert(kAttrNames[atY] == "y");

/// FNV-1a hash of a name.
constexpr uint32_t HashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Plain char may be signed; without the cast a byte from 128 up would be sign-extended and
        // change the upper bits of the hash on some platforms.
        h ^= static_cast<unsigned char>(c);
        // Unsigned arithmetic wraps modulo 2 to the 32nd, which the hash depends on.
        h *= 16777619u;
    }
    return h;
}

/// Open-addressing table from name hashes to table indices + 1 (0: empty slot); Size is a power
/// of two at least three times the number of names, so probes stay short.
template <size_t Size>
struct NameHash {
    // A byte holds index + 1, so a table can have at most 255 names.
    std::array<uint8_t, Size> slots{};
};

// Places each name at its hash or, when that slot is taken, in the next free one. Lookup must
// follow the same path, so hash, mask and step have to be changed in both together.
template <size_t Size, size_t N>
constexpr NameHash<Size> MakeNameHash(const std::array<std::string_view, N>& names) {
    NameHash<Size> t{};
    for (size_t i = 0; i < N; ++i) {
        // Masking with Size - 1 equals the remainder only because Size is a power of two.
        size_t s = HashName(names[i]) & (Size - 1);
        // Ends because the table has more slots than names. The mask wraps the probe round: after
        // slot 511 of 512 comes slot 0.
        while (t.slots[s] != 0)
            s = (s + 1) & (Size - 1);
        t.slots[s] = static_cast<uint8_t>(i + 1);
    }
    return t;
}

constexpr auto kElemHash = MakeNameHash<512>(kElemNames);
// The 42 attribute names need 126 slots under the three-times rule, so 128 just suffices; a 43rd
// name would call for 256.
constexpr auto kAttrHash = MakeNameHash<128>(kAttrNames);

/// Index of the name in the table, or 0 when it is missing.
template <size_t Size, size_t N>
uint8_t Lookup(const std::array<std::string_view, N>& names,
               const NameHash<Size>& hash,
               std::string_view name) {
    size_t s = HashName(name) & (Size - 1);
    // An empty slot proves the name missing: MakeNameHash would have used that slot had it come
    // this far with the name.
    while (uint8_t e = hash.slots[s]) {
        // The full comparison is needed because only the low bits of the hash pick the slot, and
        // different names can meet there.
        if (names[e - 1u] == name)
            return static_cast<uint8_t>(e - 1u);
        s = (s + 1) & (Size - 1);
    }
    // 0 is also the index of "Unknown" and "unknown", so a missing name and that literal name give
    // the same answer.
    return 0;
}

void AppendCharRef(std::string& out, unsigned char c) {
    // Three digits are the most a byte needs, as its largest value is 255.
    char digits[4];
    int len = 0;
    unsigned v = c;
    // The body runs at least once, so that character 0 still gets a digit.
    do {
        digits[len++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    out += "&#";
    // The digits were produced lowest first and are taken from the end: 228 is stored as 8, 2, 2
    // and comes out as "&#228;".
    while (len > 0)
        out += digits[--len];
    out += ';';
}

}  // namespace

// Nothing is left to do at run time: the tables are compile-time constants, so the lookups do not
// depend on this call.
void InitXMLNames() {}

std::string_view XMLElemName(TXMLElemKind kind) {
    return kind < kXMLElemCount ? kElemNames[kind] : kElemNames[elUnknown];
}

std::string_view XMLAttrName(TXMLAttrKind kind) {
    return kind < kXMLAttrCount ? kAttrNames[kind] : kAttrNames[atUnknown];
}

// The cast holds because a table index is the enumeration value. The comparison is by exact bytes,
// so "cluster" does not find "Cluster" and gives elUnknown.
TXMLElemKind XMLElemKindOf(std::string_view name) {
    return static_cast<TXMLElemKind>(Lookup(kElemNames, kElemHash, name));
}

TXMLAttrKind XMLAttrKindOf(std::string_view name) {
    return static_cast<TXMLAttrKind>(Lookup(kAttrNames, kAttrHash, name));
}

// elUnknownCorrCond is a regular input and gives syErrCorrectness directly. An element that is no
// correctness condition gives the same value, but only after the failed assertion.
CorrectnessKind XMLElemToCorrectness(TXMLElemKind kind) {
    switch (kind) {
        case elCoherence:
            return syCoherence;
        case elCompatibility:
            return syCompatibility;
        case elConsistency:
            return syConsistency;
        case elExistence:
            return syExistence;
        case elUniqueness:
            return syUniqueness;
        case elUnknownCorrCond:
            return syErrCorrectness;
        default:
            break;
    }
    InternalAssert(7503, false);
    return syErrCorrectness;
}

TXMLElemKind PropertyToXMLElem(PropertiesKind p) {
    // Indexed by the value of the property, so the entries must stand in the order of
    // PropertiesKind. XMLElemToProperty goes by names instead and does not notice a reordering; a
    // new property has to be added to both.
    static constexpr TXMLElemKind kElems[kPropertyKindCount] = {
        elUnexpectedProp,
        elSymmetry,
        elReflexivity,
        elIrreflexivity,
        elAssociativity,
        elTransitivity,
        elCommutativity,
        elConnectedness,
        elAntisymmetry,
        elIdempotence,
        elInvolutiveness,
        elProjectivity,
        elAbstractness,
    };
    // A value beyond the table is turned into elUnexpectedProp instead of being used as an index.
    return p < kPropertyKindCount ? kElems[p] : elUnexpectedProp;
}

// Element kinds are spread over a long enumeration, hence a switch rather than a table.
// elUnexpectedProp is accepted without an assertion, since PropertyToXMLElem can produce it.
PropertiesKind XMLElemToProperty(TXMLElemKind kind) {
    switch (kind) {
        case elSymmetry:
            return sySymmetry;
        case elReflexivity:
            return syReflexivity;
        case elIrreflexivity:
            return syIrreflexivity;
        case elAssociativity:
            return syAssociativity;
        case elTransitivity:
            return syTransitivity;
        case elCommutativity:
            return syCommutativity;
        case elConnectedness:
            return syConnectedness;
        case elAntisymmetry:
            return syAntisymmetry;
        case elIdempotence:
            return syIdempotence;
        case elInvolutiveness:
            return syInvolutiveness;
        case elProjectivity:
            return syProjectivity;
        case elAbstractness:
            return syAbstractness;
        case elUnexpectedProp:
            return syErrProperties;
        default:
            break;
    }
    InternalAssert(7503, false);
    return syErrProperties;
}

// Works byte by byte: a<b becomes a&lt;b, and a character of two UTF-8 bytes such as 195 and 164
// becomes two references, "&#195;&#164;". Apostrophes and control characters pass unchanged, so
// the result belongs between double quotes.
std::string XMLQuote(std::string_view text) {
    std::string out;
    // A lower bound only; every replacement is longer than the byte it stands for, and the string
    // then grows as needed.
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // Tested on the unsigned copy, since a signed char is never 128 or more.
                if (c >= 128) {
                    AppendCharRef(out, c);
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

// Stricter than XMLQuote: whatever is not an ASCII letter, a digit, "-" or "_" becomes a numeric
// reference, so "a.b" gives "a&#46;b" and "&" gives "&#38;" instead of the named form. Texts
// encoded by the two functions can therefore differ and should not be compared with each other.
std::string XMLEncodeName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool plain = c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                     (c >= 'a' && c <= 'z');
        if (plain) {
            out += ch;
        } else {
            AppendCharRef(out, c);
        }
    }
    return out;
}

}  // namespace checker::base

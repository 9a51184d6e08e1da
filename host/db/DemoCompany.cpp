/*
 * Fills an empty company database with a reproducible demo company: company and users, item
 * groups, five storages and their locations, items with units, EAN codes and pallets, stock
 * positions, up to a year of delivery lines, reservations, then the count layouts. Four splitmix64
 * streams seeded from options.seed by xor drive every choice, so the same seed, sizes, login and
 * anchor give the same rows. Movements are planned per position, sorted, then booked in time order
 * to derive each position's in, out and counted totals before any position is written. All inserts
 * run in one transaction that is rolled back on any error.
 */
#include "host/db/DemoCompany.h"

#include "host/core/Amount.h"
#include "host/db/DemoCountLayouts.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "host/db/DemoZeroCountLayouts.h"

#include <QDateTime>
#include <QVector>
#include <algorithm>
#include <array>
#include <vector>

namespace host::db {

namespace {

// splitmix64: the same numbers on every platform and library, which the
// standard distributions do not promise.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    // Each call advances the state by a fixed odd step and scrambles it with shifts and
    // multiplications; the sequence depends only on the seed.
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0..n-1 as next() modulo n, so n must be positive and pick needs a non-empty vector.
    int below(int n) { return int(next() % quint64(n)); }
    // Both ends are included: between(1, 365) can give 1 and 365.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True in p of every hundred draws: percent(3) holds when below(100) gives 0, 1 or 2.
    bool percent(int p) { return below(100) < p; }
    template <class T> const T& pick(const std::vector<T>& from) { return from[size_t(below(int(from.size())))]; }

private:
    quint64 m_state;
};

// Rows of one table in multi-row inserts of a fixed shape, so the backend
// prepares each shape once.
class BulkInsert {
public:
    // Statements carry at most 960 parameters: 8 columns give 120 rows a statement, and more than
    // 960 columns still give one row.
    BulkInsert(Database& database, const QString& table, const QStringList& columns)
        : m_database(database), m_table(table), m_columns(columns),
          m_rowsPerStatement(std::max(1, 960 / int(columns.size())))
    {
        m_values.reserve(m_rowsPerStatement * columns.size());
    }
    ~BulkInsert() = default;

    // A row must hold one value per column, in column order, since values are only appended to one
    // flat list.
    void add(std::initializer_list<QVariant> row)
    {
        for (const QVariant& value : row)
            m_values << value;
        if (++m_pending == m_rowsPerStatement)
            flush();
    }
    // Writes the remaining short statement; the destructor does not flush, so rows added since the
    // last full statement are lost unless this is called.
    void finish()
    {
        if (m_pending > 0)
            flush();
    }
    qint64 count() const { return m_count; }

private:
    // Numbered placeholders run on across rows: two rows of three columns use 1 to 6, prefixed
    // with $ on PostgreSQL and ? on SQLite.
    QString statement(int rows) const
    {
        const bool postgres = m_database.backend() == Backend::Postgres;
        QString sql = QStringLiteral("insert into %1 (%2) values ").arg(m_table, m_columns.join(QLatin1Char(',')));
        int n = 0;
        for (int r = 0; r < rows; ++r) {
            sql += r ? QStringLiteral(",(") : QStringLiteral("(");
            for (int c = 0; c < m_columns.size(); ++c) {
                sql += (c ? QStringLiteral(",") : QString()) + (postgres ? QLatin1Char('$') : QLatin1Char('?'))
                    + QString::number(++n);
            }
            sql += QLatin1Char(')');
        }
        return sql;
    }
    void flush()
    {
        if (m_pending == m_rowsPerStatement) {
            // The full-size statement is built once and reused, so the backend sees the same text
            // each time; the short last one is built fresh.
            if (m_fullStatement.isEmpty())
                m_fullStatement = statement(m_rowsPerStatement);
            m_database.execute(m_fullStatement, m_values);
        } else {
            m_database.execute(statement(m_pending), m_values);
        }
        m_count += m_pending;
        m_pending = 0;
        m_values.clear();
    }

    Database& m_database;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    int m_pending = 0;
    qint64 m_count = 0;
    QVariantList m_values;
    QString m_fullStatement;
};

// A demo item group; parent is the code of its parent group, null for a top group.
struct Group {
    const char* code;
    const char* name;
    const char* parent;
};

// Each group comes after its parent, the order insertItemGroups writes them in.
const std::vector<Group> Groups = {
    {"10", "Dagligvarer", nullptr},   {"11", "Drikkevarer", "10"},       {"111", "Kaffe", "11"},
    {"112", "Te", "11"},              {"12", "Meieri", "10"},            {"13", "Tørrvarer", "10"},
    {"20", "Byggevarer", nullptr},    {"21", "Skruer og spiker", "20"},  {"22", "Verktøy", "20"},
    {"23", "Maling", "20"},           {"30", "Kontorrekvisita", nullptr}, {"31", "Papir", "30"},
    {"32", "Skriveartikler", "30"},   {"40", "Rengjøring", nullptr},     {"90", "Tjenester", nullptr},
};

// A kind of item from which items are made: its group code, its name stem and the variants picked
// at random for it.
struct ItemTemplate {
    const char* group;
    const char* stem;
    std::vector<const char*> variants;
    const char* unit;     // the unit the item is counted and sold in
    const char* baseUnit; // stock is kept in this unit
    int factor;           // base units in one unit
    bool weighed;         // quantities in quarter kilos
};

// Weighed items have factor 1; factor is the number of base units in one sales unit, so a carton
// of coffee holds 12 pieces.
const std::vector<ItemTemplate> Templates = {
    {"111", "Kaffe", {"filtermalt 250 g", "kokmalt 250 g", "hele bønner 500 g", "espresso 1 kg"}, "KRT", "STK", 12, false},
    {"112", "Te", {"grønn 20 poser", "earl grey 25 poser", "rooibos 20 poser", "kamille 20 poser"}, "STK", "STK", 1, false},
    {"11", "Mineralvann", {"naturell 0,5 l", "sitron 0,5 l", "bringebær 1,5 l"}, "KRT", "STK", 24, false},
    {"12", "Melk", {"lett 1 l", "hel 1 l", "ekstra lett 1 l", "laktosefri 1 l"}, "STK", "STK", 1, false},
    {"12", "Ost", {"norvegia", "gulost", "brunost", "hvitost"}, "KG", "KG", 1, true},
    {"13", "Havregryn", {"lettkokt 1 kg", "store 1 kg"}, "STK", "STK", 1, false},
    {"13", "Spaghetti", {"500 g", "fullkorn 500 g"}, "KRT", "STK", 20, false},
    {"21", "Treskrue", {"4x40", "4x50", "5x60", "5x80", "6x100"}, "PAK", "STK", 200, false},
    {"21", "Spiker", {"trådspiker 2,8x75", "dykkert 1,6x40", "takspiker 2,8x35"}, "ESKE", "STK", 1000, false},
    {"21", "Bolt", {"M8x60", "M10x80", "M12x100"}, "STK", "STK", 1, false},
    {"22", "Hammer", {"snekker 500 g", "klauv 600 g", "slegge 2 kg"}, "STK", "STK", 1, false},
    {"22", "Skrutrekker", {"flat 5 mm", "stjerne PZ2", "sett 6 deler"}, "STK", "STK", 1, false},
    {"23", "Maling", {"hvit 3 l", "hvit 10 l", "grå 3 l", "rød 3 l"}, "STK", "STK", 1, false},
    {"31", "Kopipapir", {"A4 80 g", "A3 80 g", "A4 resirkulert"}, "ESKE", "PAK", 5, false},
    {"32", "Kulepenn", {"blå", "svart", "rød"}, "ESKE", "STK", 50, false},
    {"32", "Blyant", {"HB", "2B"}, "ESKE", "STK", 12, false},
    {"40", "Oppvaskmiddel", {"500 ml", "1 l"}, "KRT", "STK", 12, false},
    {"40", "Tørkerull", {"2-pk", "8-pk"}, "STK", "STK", 1, false},
    {"40", "Håndsåpe", {"flytende 5 l", "refill 1 l"}, "STK", "STK", 1, false},
};

// Brands finish item names; signatures sign movement lines in turn.
const std::vector<const char*> Brands = {"Nordlys", "Fjellbris", "Havgap", "Polarstjerne",
                                         "Vestkyst", "Lyngheia", "Solgløtt", "Trollheim"};
const std::vector<const char*> Signatures = {"KHA", "OLN", "SIB", "TRM", "ABE"};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// EAN-13 with its check digit; "70" is the Norwegian GS1 prefix.
QString ean13(int kind, qint64 serial)
{
    // Two prefix digits, the one-digit kind and a nine-digit zero-padded serial make the twelve
    // digits the check digit is computed over.
    QString digits = QStringLiteral("70%1%2").arg(kind).arg(serial, 9, 10, QLatin1Char('0'));
    int sum = 0;
    // Weights alternate 1 and 3 from the left; for "704000000000" the sum is 7 plus 4, that is 11,
    // and the check digit (10 - 1) % 10 is 9.
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - '0') * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// An item as chosen: its number, the index of its template, and the template's weighing and factor
// copied for quick use.
struct Item {
    QString number;
    int templ = 0;
    bool weighed = false;
    int factor = 1;
};

// Where a position lies; an item's positions use different kinds.
enum Slot { MainLocated, OsloLocated, BergenLocated, Outdoor, MainUnlocated, NoStorage, Returns, SlotCount };
// Relative chances of each kind of place in pickSlot, 21 in all; they also size the storages'
// locations.
const int SlotWeights[SlotCount] = {10, 4, 3, 1, 1, 1, 1};

// A stock position: one item in one storage and location, with the totals in, out and reserved
// that bookMovements and reserveStock fill in. Its id in the database is its index plus one.
struct Position {
    int item = 0;
    int storage = 0;
    int location = 0; // 0: none
    bool nullLocation = false; // older rows: no location written as NULL
    Amount inn, ut, reserved;
};

enum MoveKind : quint8 { Receipt, Sale, CountNow, CountPast };

// One planned movement of a position; seq orders two movements of a position that fall at the same
// time.
struct Move {
    qint64 when = 0; // seconds from the start of the anchor day (negative)
    qint32 position = 0;
    qint32 seq = 0;
    qint64 quantity = 0; // raw amount; signed once the running stock is known
    qint32 registeredLater = 0;
    MoveKind kind = Receipt;
    bool noTransdato = false;
};

// Walks the cumulative weights: a draw of 0 to 9 gives MainLocated, 10 to 13 OsloLocated, 14 to 16
// BergenLocated, and each of the last four kinds gets one value.
int pickSlot(Rng& rng)
{
    int total = 0;
    for (int w : SlotWeights)
        total += w;
    int r = rng.below(total);
    for (int s = 0; s < SlotCount; ++s) {
        if (r < SlotWeights[s])
            return s;
        r -= SlotWeights[s];
    }
    return 0;
}

// Letters in bijective base 26: 0 is A, 25 is Z, 26 is AA, 27 is AB.
QString aisleName(int index)
{
    QString name;
    do {
        name.prepend(QChar(u'A' + index % 26));
        index = index / 26 - 1;
    } while (index >= 0);
    return name;
}

// A storage by its database id, with the ids of the locations written for it in the order written.
struct Storage {
    int id;
    QString name;
    std::vector<int> locations;
};

struct Reservation {
    int position;
    Amount quantity;
};

// The items and their stock positions, before any movement.
struct Stock {
    std::vector<Item> items;
    std::vector<Position> positions;
    const QString& itemOf(int position) const { return items[size_t(positions[size_t(position)].item)].number; }
};

// Whole amounts bind as integers and the rest as doubles: 12 binds as the integer 12, 2.5 as the
// double 2.5.
QVariant amountValue(const Amount& a)
{
    return a.isWhole() ? QVariant(qlonglong(a.truncated())) : QVariant(a.toDouble());
}

void insertCompanyAndUsers(Database& database, const QString& wantedLogin)
{
    BulkInsert firma(database, QStringLiteral("firma"),
                     {QStringLiteral("nummer"), QStringLiteral("navn"), QStringLiteral("datoformat")});
    firma.add({1, text("Demo Handel AS"), QStringLiteral("dmy")});
    firma.finish();

    BulkInsert users(database, QStringLiteral("brukere"), {QStringLiteral("brukernavn"), QStringLiteral("navn")});
    // Without a wanted login, the USER variable names the first user, falling back to demo; a
    // second user demo is added unless that is already the login.
    const QString login = wantedLogin.isEmpty() ? qEnvironmentVariable("USER", QStringLiteral("demo")) : wantedLogin;
    users.add({login, text("Lagerleder (%1)").arg(login)});
    if (login != QLatin1String("demo"))
        users.add({QStringLiteral("demo"), text("Demo Bruker")});
    users.finish();
    BulkInsert stores(database, QStringLiteral("StoreToUser"), {QStringLiteral("UserID"), QStringLiteral("storeid")});
    // Store 1 goes to user 1, and store 2 to user 2 only when there is a second user.
    stores.add({1, 1});
    if (users.count() > 1)
        stores.add({2, 2});
    stores.finish();
}

// Parents first.
void insertItemGroups(Database& database)
{
    BulkInsert groups(database, QStringLiteral("varegruppe"),
                      {QStringLiteral("kode"), QStringLiteral("navn"), QStringLiteral("overgruppe")});
    for (const Group& g : Groups)
        groups.add({text(g.code), text(g.name), g.parent ? QVariant(text(g.parent)) : QVariant()});
    groups.finish();
}

// The storages with as many locations as `positions` positions need; the
// number of locations written.
qint64 insertStoragesAndLocations(Database& database, std::vector<Storage>& storages, qint64 positions)
{
    BulkInsert lager(database, QStringLiteral("lager"), {QStringLiteral("navn")});
    for (const Storage& s : storages)
        lager.add({s.name});
    lager.finish();

    BulkInsert locations(database, QStringLiteral("varelokasjon"), {QStringLiteral("navn"), QStringLiteral("lagerid")});
    int nextId = 0;
    auto addLocation = [&](Storage& storage, const QString& name) {
        locations.add({name, storage.id});
        storage.locations.push_back(++nextId);
    };
    const qint64 p = positions;
    // The main storage's share of positions (weight 10 of 21) divided by 12, plus one, clamped to
    // 6..50000; 21000 positions give 834 locations.
    const int mainCount = int(std::clamp<qint64>(p * 10 / 21 / 12 + 1, 6, 50000));
    for (int k = 0; k < mainCount; ++k)
        addLocation(storages[0], QStringLiteral("%1-%2-%3").arg(aisleName(k / 160)).arg((k / 4) % 40 + 1, 2, 10, QLatin1Char('0')).arg(k % 4 + 1));
    // Oslo and Bergen take their weights 4 and 3 of 21, divided by 25 positions a location, with
    // at least 4 locations each.
    const int osloCount = int(std::clamp<qint64>(p * 4 / 21 / 25 + 1, 4, 5000));
    for (int k = 0; k < osloCount; ++k)
        addLocation(storages[1], QStringLiteral("Reol %1").arg(k + 1, 3, 10, QLatin1Char('0')));
    const int bergenCount = int(std::clamp<qint64>(p * 3 / 21 / 25 + 1, 4, 5000));
    for (int k = 0; k < bergenCount; ++k)
        addLocation(storages[2], QStringLiteral("Hylle %1").arg(k + 1, 3, 10, QLatin1Char('0')));
    // The returns storage gets three fixed locations; the outdoor storage, storages[3], gets none,
    // so its positions keep location 0.
    for (const char* name : {"Retur inn", "Karantene", "Reklamasjon"})
        addLocation(storages[4], text(name));
    // An old location that lost its storage.
    locations.add({text("Mottak (gammel)"), QVariant()});
    // nextId counts every location row, the orphan too, so the ids in the storages' lists stay
    // equal to each row's place in insert order.
    ++nextId;
    locations.finish();
    // The count includes the orphan location.
    return locations.count();
}

// Items until there are `wanted` positions, each item in up to three kinds
// of place.
Stock chooseItemsAndPositions(qint64 wanted, const std::vector<Storage>& storages, Rng& itemRng, Rng& positionRng)
{
    Stock stock;
    std::vector<Item>& items = stock.items;
    std::vector<Position>& positions = stock.positions;
    positions.reserve(size_t(wanted));
    // Items are made until the positions reach wanted; the last item may get fewer positions than
    // drawn, since the inner loop also stops there.
    while (qint64(positions.size()) < wanted) {
        Item item;
        // itemRng gives only the template here; insertItems goes on drawing from the same stream,
        // so the two calls must stay in this order.
        item.templ = itemRng.below(int(Templates.size()));
        item.number = QString::number(10000 + items.size());
        item.weighed = Templates[size_t(item.templ)].weighed;
        item.factor = Templates[size_t(item.templ)].factor;
        const int itemIndex = int(items.size());
        items.push_back(item);

        const int r = positionRng.below(100);
        // Positions per item: 2% none, 55% one, 30% two, 13% three.
        int count = r < 2 ? 0 : r < 57 ? 1 : r < 87 ? 2 : 3;
        // Each of the first seven items gets exactly one position, in the kind of place equal to
        // its index.
        if (itemIndex < SlotCount)
            count = 1;
        bool used[SlotCount] = {};
        for (int k = 0; k < count && qint64(positions.size()) < wanted; ++k) {
            // The first items cover every kind of place, so even a tiny company has them all.
            int slot = (itemIndex < SlotCount && k == 0) ? itemIndex : pickSlot(positionRng);
            // A kind already used steps on to the next kind, so one item never has two positions
            // of the same kind.
            for (int tries = 0; used[slot] && tries < SlotCount; ++tries)
                slot = (slot + 1) % SlotCount;
            if (used[slot])
                break;
            used[slot] = true;
            Position pos;
            pos.item = itemIndex;
            switch (slot) {
            case MainLocated: pos.storage = 1; pos.location = positionRng.pick(storages[0].locations); break;
            case OsloLocated: pos.storage = 2; pos.location = positionRng.pick(storages[1].locations); break;
            case BergenLocated: pos.storage = 3; pos.location = positionRng.pick(storages[2].locations); break;
            // Outdoor and NoStorage positions keep location 0, written as 0 and not as NULL; only
            // MainUnlocated writes NULL.
            case Outdoor: pos.storage = 4; break;
            case MainUnlocated: pos.storage = 1; pos.nullLocation = true; break;
            case NoStorage: pos.storage = 0; break;
            case Returns: pos.storage = 5; pos.location = positionRng.pick(storages[4].locations); break;
            }
            positions.push_back(pos);
        }
    }
    return stock;
}

// The items with their units, pallets and EAN codes, and two that keep no
// stock; the number of items written.
qint64 insertItems(Database& database, const std::vector<Item>& items, Rng& itemRng)
{
    BulkInsert varer(database, QStringLiteral("varer"),
                     {QStringLiteral("varenr"), QStringLiteral("varenavn1"), QStringLiteral("lagertype"),
                      QStringLiteral("enhet"), QStringLiteral("omregningsfaktor"), QStringLiteral("basisenhet"),
                      QStringLiteral("varegruppe"), QStringLiteral("utgaatt")});
    // Rows that name an item go in once every item is there.
    std::vector<std::array<QVariant, 3>> units, packings;
    std::vector<std::array<QVariant, 2>> eans;
    bool firstCarton = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const ItemTemplate& t = Templates[size_t(item.templ)];
        // Names join the stem, a random variant and a random brand, so two items may share a name.
        const QString name = text(t.stem) + QLatin1Char(' ') + text(itemRng.pick(t.variants)) + QLatin1Char(' ')
            + text(itemRng.pick(Brands));
        // Some items have gone out of the range (the first one always, once the
        // kinds of place are covered).
        const bool old = i == SlotCount || (i > SlotCount && itemRng.percent(3));
        // lagertype 0 marks a stocked item; the two service items below use 3.
        varer.add({item.number, name, 0, text(t.unit), item.factor, text(t.baseUnit), text(t.group), old ? 1 : 0});
        // An item sold in a larger unit gets a unit row for the base unit (1) and one for its
        // sales unit (factor).
        if (item.factor != 1) {
            units.push_back({item.number, text(t.baseUnit), 1});
            units.push_back({item.number, text(t.unit), item.factor});
            // A pallet of 60 sales units is written for the first such item and for each one whose
            // index is divisible by 25.
            if (firstCarton || i % 25 == 0)
                packings.push_back({item.number, text("Pall"), item.factor * 60});
            firstCarton = false;
        }
        // The first seven items always get an EAN, later ones nine times in ten. Draws on itemRng
        // happen only where these conditions reach them, so any change to their order or
        // conditions changes the names and flags of every later item for the same seed.
        if (i < SlotCount || itemRng.percent(90))
            eans.push_back({ean13(4, qint64(i)), item.number});
        if (item.factor != 1 && itemRng.percent(50))
            eans.push_back({ean13(5, qint64(i)), item.number}); // the carton's own code
    }
    // Items that keep no stock.
    varer.add({QStringLiteral("FRAKT"), text("Frakt og levering"), 3, QStringLiteral("STK"), 1, QStringLiteral("STK"),
               QStringLiteral("90"), 0});
    varer.add({QStringLiteral("GEBYR"), text("Ekspedisjonsgebyr"), 3, QStringLiteral("STK"), 1, QStringLiteral("STK"),
               QStringLiteral("90"), 0});
    varer.finish();

    BulkInsert unitRows(database, QStringLiteral("vareenhet"),
                        {QStringLiteral("varenr"), QStringLiteral("enhet"), QStringLiteral("antall_basis")});
    for (const auto& r : units)
        unitRows.add({r[0], r[1], r[2]});
    unitRows.finish();
    BulkInsert eanRows(database, QStringLiteral("EAN_NR"), {QStringLiteral("EAN"), QStringLiteral("varenr")});
    for (const auto& r : eans)
        eanRows.add({r[0], r[1]});
    eanRows.finish();
    BulkInsert packingRows(database, QStringLiteral("VarePakning"),
                           {QStringLiteral("varenr"), QStringLiteral("navn"), QStringLiteral("antall")});
    for (const auto& r : packings)
        packingRows.add({r[0], r[1], r[2]});
    packingRows.finish();
    // The count includes the two service items.
    return varer.count();
}

// A share of `count` movements per position, weighted by how busy it is;
// unsigned quantities, sorted position by position in time order.
std::vector<Move> planMovements(qint64 count, const Stock& stock, Rng& moveRng)
{
    const std::vector<Position>& positions = stock.positions;
    std::vector<Move> moves;
    // Nothing is planned when there are no positions or no movements.
    if (positions.empty() || count <= 0)
        return moves;
    moves.reserve(size_t(count));
    std::vector<int> weight(positions.size());
    qint64 totalWeight = 0;
    for (int& w : weight) {
        // Three positions in a hundred get weight 0 and no movements; the rest get 1 to 8.
        w = moveRng.percent(3) ? 0 : 1 + moveRng.below(8); // some positions have never moved
        totalWeight += w;
    }
    // If every weight came out 0, the first position takes all movements with weight 1.
    if (totalWeight == 0)
        weight.front() = int(++totalWeight);
    std::vector<qint64> quota(positions.size());
    qint64 assigned = 0;
    for (size_t p = 0; p < positions.size(); ++p) {
        // Floor shares first, then the shortfall one at a time round the weighted positions: 10
        // movements over weights 1, 2, 0 give 3 and 6, then the first position gets the tenth.
        quota[p] = count * weight[p] / totalWeight;
        assigned += quota[p];
    }
    for (size_t p = 0; assigned < count; p = (p + 1) % positions.size()) {
        if (weight[p] > 0) {
            ++quota[p];
            ++assigned;
        }
    }

    for (size_t p = 0; p < positions.size(); ++p) {
        const Item& item = stock.items[size_t(positions[p].item)];
        for (qint64 j = 0; j < quota[p]; ++j) {
            Move m;
            m.position = qint32(p);
            m.seq = qint32(j);
            // A day 1 to 365 before the anchor day, between 07:00 and 18:00 of that day, as
            // seconds from the anchor's midnight.
            m.when = -qint64(moveRng.between(1, 365)) * 86400 + moveRng.between(7 * 3600, 18 * 3600);
            const int r = moveRng.below(100);
            // 36% receipts, 61% sales, 2% counts registered at once, 1% counts registered later.
            m.kind = r < 36 ? Receipt : r < 97 ? Sale : r < 99 ? CountNow : CountPast;
            // Weighed items move in quarter kilos of 2500 raw: receipts of 10 to 100 kg, other
            // movements up to 10 kg. Carton items receive 1 to 8 cartons in base units and
            // otherwise move up to two cartons; the rest receive 10 to 60 and otherwise move 1 to
            // 12.
            if (item.weighed)
                m.quantity = (m.kind == Receipt ? moveRng.between(40, 400) : moveRng.between(1, 40)) * (Amount::Scale / 4);
            else if (item.factor > 1)
                m.quantity = Amount::Scale * (m.kind == Receipt ? moveRng.between(1, 8) * item.factor : moveRng.between(1, item.factor * 2));
            else
                m.quantity = Amount::Scale * (m.kind == Receipt ? moveRng.between(10, 60) : moveRng.between(1, 12));
            if (m.kind == CountPast)
                m.registeredLater = moveRng.between(1, 7) * 86400 + moveRng.between(0, 3600);
            m.noTransdato = (m.kind == Receipt || m.kind == Sale) && moveRng.percent(1);
            moves.push_back(m);
        }
    }
    // Position by position, each in time order: the indexes then fill in
    // key order, which loads a million lines three times faster than
    // lines in global time order would.
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        if (a.position != b.position)
            return a.position < b.position;
        if (a.when != b.when)
            return a.when < b.when;
        return a.seq < b.seq;
    });
    return moves;
}

// Signs the quantities in time order and adds them to the positions' in and
// out; a count adjusts to what was counted. The counted quantity of each
// count line (empty for the others).
std::vector<Amount> bookMovements(std::vector<Move>& moves, Stock& stock, Rng& moveRng)
{
    // Running stock per position, correct only because the moves arrive sorted by position and
    // then by time.
    std::vector<Amount> running(stock.positions.size());
    std::vector<Amount> totals(moves.size());
    for (size_t k = 0; k < moves.size(); ++k) {
        Move& m = moves[k];
        Position& pos = stock.positions[size_t(m.position)];
        Amount& onHand = running[size_t(m.position)];
        Amount quantity = Amount::fromRaw(m.quantity);
        if (m.kind == Sale) {
            // Sales subtract, and nothing stops the running stock going below zero.
            quantity = -quantity;
        } else if (m.kind == CountNow || m.kind == CountPast) {
            const bool weighed = stock.items[size_t(pos.item)].weighed;
            const int r = moveRng.below(10);
            const Amount step = weighed ? Amount::fromRaw(Amount::Scale / 4) : Amount::fromUnits(1);
            // Counting noise: 60% exact, 20% one step short, 10% one step over, 10% two steps
            // short; a step is a quarter kilo or one unit.
            const Amount noise = r < 6 ? Amount() : r < 8 ? -step : r < 9 ? step : -(step + step);
            // A count never goes below zero: with 5 on hand and noise -2, 3 is counted and -2
            // booked; with -4 on hand and no noise, 0 is counted and +4 booked.
            const Amount counted = std::max(Amount(), onHand + noise);
            totals[k] = counted;
            quantity = counted - onHand;
        }
        m.quantity = quantity.raw();
        onHand += quantity;
        // A zero quantity falls to the out side and changes nothing.
        if (quantity > Amount())
            pos.inn += quantity;
        else
            pos.ut -= quantity;
    }
    return totals;
}

// Reservations on some positions with stock, added to their reserved.
std::vector<Reservation> reserveStock(std::vector<Position>& positions, quint64 seed)
{
    // A stream of its own, so the reservations do not shift with how much the other streams were
    // used.
    Rng reserveRng(seed ^ 0x4000);
    std::vector<Reservation> reservations;
    for (size_t p = 0; p < positions.size(); ++p) {
        const Amount stock = positions[p].inn - positions[p].ut;
        // Only positions with at least one whole unit on hand, and one in twenty of those.
        if (stock < Amount::fromUnits(1) || !reserveRng.percent(5))
            continue;
        const int count = reserveRng.between(1, 2);
        for (int k = 0; k < count; ++k) {
            // Each of the one or two reservations is from 1 whole unit up to the smaller of 5 and
            // the whole units on hand.
            const Amount quantity = Amount::fromUnits(reserveRng.between(1, int(std::min<int64_t>(5, stock.truncated()))));
            reservations.push_back({int(p), quantity});
            positions[p].reserved += quantity;
        }
    }
    return reservations;
}

void insertPositions(Database& database, const Stock& stock)
{
    BulkInsert varelager(database, QStringLiteral("varelager"),
                         {QStringLiteral("vareident"), QStringLiteral("lager"), QStringLiteral("lokasjonid"),
                          QStringLiteral("lokasjon"), QStringLiteral("inn"), QStringLiteral("ut"),
                          QStringLiteral("reservert")});
    for (const Position& pos : stock.positions) {
        // The location goes to both lokasjonid and lokasjon; it is NULL only for MainUnlocated
        // positions.
        const QVariant location = pos.nullLocation ? QVariant() : QVariant(pos.location);
        varelager.add({stock.items[size_t(pos.item)].number, pos.storage, location, location, amountValue(pos.inn),
                       amountValue(pos.ut), amountValue(pos.reserved)});
    }
    varelager.finish();
    // The movement lines name positions by id: ids must be 1..n in this order.
    const Rows last = database.query(QStringLiteral("select max(id) from varelager"));
    const qint64 maxId = last.rows.empty() ? 0 : last.rows.front().front().toLongLong();
    // A mismatch throws inside the transaction, so the guard in buildDemoCompany rolls everything
    // back.
    if (maxId != qint64(stock.positions.size()))
        throw DbError("Demofirmaet: lagerposisjonene fikk uventede id-er");
}

// The movements as delivery lines, counts with their pick ids -997 and
// -998; the number of lines written.
qint64 insertMovementLines(Database& database, const std::vector<Move>& moves, const std::vector<Amount>& totals,
                           const Stock& stock, const QDate& anchor)
{
    BulkInsert lines(database, QStringLiteral("leveringslinje"),
                     {QStringLiteral("varenr"), QStringLiteral("varelagerid"), QStringLiteral("transdato"),
                      QStringLiteral("dato"), QStringLiteral("antall"), QStringLiteral("Total"),
                      QStringLiteral("pickid"), QStringLiteral("sign")});
    // The company keeps datetimes without a zone; UTC arithmetic keeps the
    // wall-clock fields the same on every machine (no daylight saving).
    const QDateTime dayStart(anchor, QTime(0, 0), Qt::UTC);
    const QString countSign = QStringLiteral("demo");
    // Sales take pick ids from ++pick / 4, so runs of consecutive sales share one: 5001 to 5003
    // give 1250, and 5004 to 5007 give 1251.
    qint64 pick = 5000;
    for (size_t k = 0; k < moves.size(); ++k) {
        const Move& m = moves[k];
        const QDateTime when = dayStart.addSecs(m.when);
        const QVariant transdato = m.noTransdato ? QVariant() : QVariant(when);
        QVariant dato = when;
        QVariant total, pickid;
        // Signatures rotate with the line's index; counts are signed demo instead.
        QVariant sign = text(Signatures[size_t(k % Signatures.size())]);
        switch (m.kind) {
        case Receipt: break;
        case Sale: pickid = ++pick / 4; break;
        case CountNow:
            total = amountValue(totals[k]);
            pickid = -997;
            sign = countSign;
            break;
        case CountPast:
            total = amountValue(totals[k]);
            pickid = -998;
            sign = countSign;
            // The registration date is capped one minute before the anchor's midnight, so a late
            // count never lands on the anchor day or after it.
            dato = dayStart.addSecs(std::min<qint64>(m.when + m.registeredLater, -60));
            break;
        }
        // The position id is its index plus one, as insertPositions checked.
        lines.add({stock.itemOf(m.position), m.position + 1, transdato, dato, amountValue(Amount::fromRaw(m.quantity)),
                   total, pickid, sign});
    }
    lines.finish();
    return lines.count();
}

qint64 insertReservations(Database& database, const std::vector<Reservation>& reservations, const Stock& stock)
{
    BulkInsert reserved(database, QStringLiteral("VareReservasjon"),
                        {QStringLiteral("LagerID"), QStringLiteral("varenr"), QStringLiteral("antall")});
    for (const Reservation& r : reservations)
        reserved.add({r.position + 1, stock.itemOf(r.position), amountValue(r.quantity)});
    reserved.finish();
    return reserved.count();
}

} // namespace

DemoSummary buildDemoCompany(Database& database, const DemoOptions& options)
{
    // Negative sizes are refused before anything is touched.
    if (options.positions < 0 || options.movements < 0)
        throw DbError("Antall posisjoner og bevegelser kan ikke være negativt");
    const QDate anchor = options.anchor.isValid() ? options.anchor : QDate::currentDate();
    // Any existing item makes the database unfit; the check looks only at varer.
    const Rows existing = database.query(QStringLiteral("select count(*) from varer"));
    if (!existing.rows.empty() && existing.rows.front().front().toLongLong() > 0)
        throw DbError("Firmadatabasen har allerede varer; demofirmaet lages bare i en tom database");

    if (database.backend() == Backend::Sqlite) {
        // A load of this size spills the default page cache to disk over and over.
        database.execute(QStringLiteral("pragma cache_size = -524288"));
    }
    // From here every insert runs in one transaction; a throw anywhere below rolls all of it back
    // when the guard is destroyed.
    Transaction transaction(database);
    DemoSummary summary;

    insertCompanyAndUsers(database, options.login);
    insertItemGroups(database);
    // Positions refer to the storages by these ids 1 to 5, in the order the rows are written.
    std::vector<Storage> storages = {{1, text("Hovedlager"), {}},
                                     {2, text("Butikk Oslo"), {}},
                                     {3, text("Butikk Bergen"), {}},
                                     {4, text("Ytterlager Alnabru"), {}},
                                     {5, text("Returlager"), {}}};
    summary.locations = insertStoragesAndLocations(database, storages, options.positions);

    // Items and positions draw from streams seeded apart from the movements' stream, so the item
    // set depends only on the seed and the position count.
    Rng itemRng(options.seed ^ 0x1000);
    Rng positionRng(options.seed ^ 0x2000);
    Stock stock = chooseItemsAndPositions(options.positions, storages, itemRng, positionRng);
    summary.positions = qint64(stock.positions.size());
    summary.items = insertItems(database, stock.items, itemRng);

    Rng moveRng(options.seed ^ 0x3000);
    std::vector<Move> moves = planMovements(options.movements, stock, moveRng);
    // Booking must follow planning, since it signs the quantities and fills the positions' totals
    // that insertPositions writes.
    const std::vector<Amount> totals = bookMovements(moves, stock, moveRng);
    summary.countLines = std::count_if(moves.begin(), moves.end(),
                                       [](const Move& m) { return m.kind == CountNow || m.kind == CountPast; });
    // Reservations come after booking, as they depend on each position's stock.
    const std::vector<Reservation> reservations = reserveStock(stock.positions, options.seed);

    insertPositions(database, stock);
    summary.movements = insertMovementLines(database, moves, totals, stock, anchor);
    summary.reservations = insertReservations(database, reservations, stock);

    // The count layouts go in last, within the same transaction.
    insertCountLayouts(database);
    insertDoubleCountLayouts(database);
    insertZeroCountLayouts(database);
    transaction.commit();
    return summary;
}

} // namespace host::db

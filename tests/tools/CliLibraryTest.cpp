#include "device/TimeZoneTable.h"
#include "library/LibraryEngine.h"
#include "support/RawNameFile.h"
#include "tools/CliRun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <memory>

namespace {

// "ravelin-cli library" as a scheduled job runs it, on both engines.
class CliLibraryTest : public LibraryEngineTest
{
protected:
    QString db() const
    {
        return location.engine == LibraryLocation::Engine::Sqlite ? location.sqliteFile : location.displayName();
    }

    CliRun library(const QStringList &arguments) { return runCli(QStringList{"library", "--db", db()} + arguments); }

    QJsonArray json(const QStringList &arguments)
    {
        const CliRun run = library(arguments + QStringList{"--format", "json"});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).array();
    }

    // Simulated rescues imported as the device's card leaves them, each with its own CPR
    // feedback, in folders card0, card1, ...: the first two in March 2021, the others in April.
    QString importedCards(int count = 3)
    {
        const QString root = dir.mkdir(QStringLiteral("cards"));
        const char *starts[] = {"2021-03-07T09:05:00", "2021-03-20T14:00:00", "2021-04-02T08:30:00",
                                "2021-04-15T17:45:00"};
        for (int i = 0; i < count; ++i) {
            const QString card = root + QStringLiteral("/card%1").arg(i);
            EXPECT_EQ(runCli({"simulate", card, "--model", "Q25", "--minutes", "3", "--seed", QString::number(i + 1),
                              "--no-audio", "--start", starts[i]})
                          .status,
                      0);
            EXPECT_EQ(runCli({"import", card, "--serial", QStringLiteral("SN-%1").arg(i % 2)}).status, 0);
        }
        return root;
    }
};

// The list names the unit of the mean depth and gives it in inches unless centimetres are
// asked for, in JSON and CSV alike.
TEST_P(CliLibraryTest, TheListGivesTheMeanDepthInTheUnitAskedFor)
{
    ASSERT_EQ(library({"add", importedCards(1)}).status, 0);
    const QJsonObject inches = json({"list"}).at(0).toObject();
    const QJsonObject cm = json({"list", "--depth-unit", "cm"}).at(0).toObject();
    ASSERT_TRUE(inches["meanDepthIn"].isDouble());
    EXPECT_FALSE(inches.contains("meanDepthCm"));
    EXPECT_FALSE(cm.contains("meanDepthIn"));
    EXPECT_NEAR(cm["meanDepthCm"].toDouble(), inches["meanDepthIn"].toDouble() * 2.54, 1e-12);
    EXPECT_EQ(json({"list", "--depth-unit", "in"}).at(0).toObject(), inches);

    for (const auto &[unit, column] : {std::pair{"in", ",meanDepthIn,"}, std::pair{"cm", ",meanDepthCm,"}}) {
        const CliRun csv = library({"list", "--format", "csv", "--depth-unit", unit});
        ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
        EXPECT_TRUE(csv.out.section('\n', 0, 0).contains(column)) << csv.out.toStdString();
    }
    const CliRun stats = library({"stats", "--depth-unit", "cm"});
    EXPECT_EQ(stats.status, 1);
    EXPECT_TRUE(stats.err.contains("--depth-unit belongs to list")) << stats.err.toStdString();
}

TEST_P(CliLibraryTest, AddThenListAndSummariseAFolderOfRescues)
{
    const QString cards = importedCards();
    CliRun run = library({"add", cards});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "added 3, updated 0, unchanged 0, failed 0\n");
    EXPECT_EQ(library({"add", cards}).out, "added 0, updated 0, unchanged 3, failed 0\n");

    const QJsonArray all = json({"list"});
    ASSERT_EQ(all.size(), 3);
    std::vector<double> march;
    QStringList below;
    for (const QJsonValue &v : all) {
        const QJsonObject c = v.toObject();
        EXPECT_EQ(c["model"].toString(), "Q25");
        EXPECT_TRUE(c["hasCprFeedback"].toBool());
        ASSERT_TRUE(c["ccf"].isDouble()) << "a simulated rescue has compressions";
        EXPECT_TRUE(c["path"].toString().endsWith(".aed"));
        if (c["startDay"].toString().startsWith("2021-03"))
            march.push_back(c["ccf"].toDouble());
        if (c["ccf"].toDouble() < 0.8)
            below << c["path"].toString();
    }
    EXPECT_EQ(all[0].toObject()["startDay"].toString(), "2021-03-07") << "sorted by start";
    EXPECT_EQ(all[0].toObject()["serialNumber"].toString(), "SN-0");
    // The same rescue on the day of a zone far west of the device's: the evening before.
    const QList<int32_t> &offsets = TimeZoneTable::timeZoneOffsets();
    const QString west = QString::number(std::min_element(offsets.begin(), offsets.end()) - offsets.begin());
    const QJsonArray inWest = json({"list", "--zone", west});
    ASSERT_EQ(inWest.size(), 3);
    EXPECT_EQ(inWest[0].toObject()["startDay"].toString(), "2021-03-06");
    EXPECT_EQ(inWest[0].toObject()["startTime"], all[0].toObject()["startTime"]) << "the same instant";
    const QJsonArray onTheSixth = json({"list", "--zone", west, "--from", "2021-03-06", "--to", "2021-03-06"});
    ASSERT_FALSE(onTheSixth.isEmpty());
    EXPECT_EQ(onTheSixth[0].toObject()["path"], all[0].toObject()["path"]);
    EXPECT_TRUE(library({"list", "--zone", west}).out.contains("2021-03-06 ")) << "the table's start too";

    QStringList listed;
    for (const QJsonValue &v : json({"list", "--ccf-below", "0.8"}))
        listed << v.toObject()["path"].toString();
    EXPECT_EQ(listed, below);
    EXPECT_EQ(json({"list", "--from", "2021-04-01", "--to", "2021-04-30"}).size(), 1);
    EXPECT_EQ(json({"list", "--serial", "SN-1"}).size(), 1);

    const QJsonArray months = json({"stats", "--by", "month"});
    ASSERT_EQ(months.size(), 2);
    const QJsonObject m = months[0].toObject();
    EXPECT_EQ(m["month"].toString(), "2021-03");
    EXPECT_EQ(m["cases"].toInt(), 2);
    ASSERT_EQ(march.size(), 2u);
    EXPECT_NEAR(m["medianCcf"].toDouble(), (march[0] + march[1]) / 2, 1e-12);
    const int reached = int(std::count_if(march.begin(), march.end(), [](double x) { return x >= 0.8; }));
    EXPECT_NEAR(m["shareCcfAtTarget"].toDouble(), reached / 2.0, 1e-12);
    EXPECT_EQ(m["ccfTarget"].toDouble(), 0.8);
    EXPECT_EQ(months[1].toObject()["cases"].toInt(), 1);
    for (const char *member : {"shocks", "shareShocksPreShockPauseAtMost10s", "medianAnalysisMs", "medianToShockMs",
                               "medianPreShockPauseMs"})
        EXPECT_TRUE(m.contains(QLatin1String(member))) << member;
    EXPECT_TRUE(m["shareHandsOffOther"].isDouble()) << "a simulated rescue pauses";

    run = library({"stats", "--by", "device", "--format", "csv"});
    EXPECT_TRUE(run.out.startsWith("serialNumber,model,cases,shocks,casesWithCcf,medianCcf,lowerQuartileCcf,"
                                   "upperQuartileCcf,ccfTarget,shareCcfAtTarget,shareShocksPreShockPauseAtMost10s,"
                                   "shareShocksPreShockPauseAtMost20s,medianAnalysisMs,medianToShockMs,"
                                   "medianPreShockPauseMs,medianToFirstAnalysisMs,medianToFirstShockMs,"
                                   "medianToFirstCompressionMs,shareHandsOffOther,handsOffMs,handsOffUntilAnalysisMs,"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\nSN-0,Q25,2,")) << run.out.toStdString();

    // A removed archive goes with the next prune.
    ASSERT_TRUE(QFile::remove(all[1].toObject()["path"].toString()));
    run = library({"prune"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("pruned 1\n")) << run.out.toStdString();
    EXPECT_EQ(json({"list"}).size(), 2);
}

// Two reviewers' scheduled jobs adding the same archives at once: one row each.
TEST_P(CliLibraryTest, TwoProcessesAddingTheSameArchivesGiveOneRowEach)
{
    const QString cards = importedCards();
    ASSERT_EQ(library({"list"}).status, 0) << "the library is made first";
    QProcess first, second;
    for (QProcess *p : {&first, &second})
        p->start(QStringLiteral(RAVELIN_CLI), {"library", "--db", db(), "add", cards});
    for (QProcess *p : {&first, &second}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(json({"list"}).size(), 3);
}

// Four reviewers' jobs indexing overlapping folders into a library none of them has made yet,
// one through a link to the folder: no error, one row per archive, each with its recording.
TEST_P(CliLibraryTest, FourProcessesAddingOverlappingFoldersGiveOneRowPerArchiveWithItsRecording)
{
    const QString cards = importedCards(4);
    const QString link = dir.file(QStringLiteral("cards-link"));
    ASSERT_TRUE(QFile::link(cards, link));
    const QString card = cards + QStringLiteral("/card%1");
    const QList<QStringList> folders = {{card.arg(0), card.arg(1)}, {card.arg(1), card.arg(2)},
                                        {card.arg(2), card.arg(3), card.arg(0)}, {link}};
    std::vector<std::unique_ptr<QProcess>> jobs;
    for (const QStringList &paths : folders) {
        jobs.push_back(std::make_unique<QProcess>());
        jobs.back()->start(QStringLiteral(RAVELIN_CLI), QStringList{"library", "--db", db(), "add"} + paths);
    }
    for (const auto &job : jobs) {
        ASSERT_TRUE(job->waitForFinished(120000));
        EXPECT_EQ(job->exitCode(), 0);
        EXPECT_EQ(job->readAllStandardError().toStdString(), "");
    }

    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << QDir(card.arg(i)).entryInfoList({QStringLiteral("*.aed")}, QDir::Files).value(0).canonicalFilePath();
    QStringList paths, recordings;
    for (const QJsonValue &v : json({"list"})) {
        paths << v.toObject()["path"].toString();
        recordings << v.toObject()["recordingId"].toString();
    }
    paths.sort();
    expected.sort();
    EXPECT_EQ(paths, expected);
    recordings.removeDuplicates();
    EXPECT_EQ(recordings.size(), 4);
    for (const QString &id : recordings)
        EXPECT_EQ(id.size(), 64) << id.toStdString();
}

// An archive that cannot be opened by its name (not UTF-8) fails the add like one that cannot be
// read, and the message names it.
TEST_P(CliLibraryTest, AnArchiveWhoseNameIsNotUtf8FailsTheAddNamingIt)
{
    const QString cards = dir.mkdir(QStringLiteral("cards"));
    const RawNameFile undecodable(cards, "caso\xFF.aed");
    ASSERT_TRUE(undecodable.made());
    const CliRun run = library({"add", cards});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "added 0, updated 0, unchanged 0, failed 1\n");
    EXPECT_TRUE(run.err.contains("caso\\xFF.aed\": its name is not valid UTF-8")) << run.err.toStdString();
}

// A coordinator's day from the command line: assign a case by its archive, find it by status and
// assignee, close it by its recording ID, and read the trail.
TEST_P(CliLibraryTest, StatusAssignmentAndTheAuditTrail)
{
    const QString cards = importedCards();
    ASSERT_EQ(library({"add", cards}).status, 0);
    const QJsonArray all = json({"list"});
    ASSERT_EQ(all.size(), 3);
    const QString archive = all[1].toObject()["path"].toString();
    const QString recording = all[1].toObject()["recordingId"].toString();
    ASSERT_EQ(recording.size(), 64);
    EXPECT_EQ(json({"list", "--status", "new"}).size(), 3);

    qputenv("RAVELIN_REVIEWER", "Coordinator Carla");
    CliRun run = library({"status", archive, "--set", "in-review", "--assign", "Bob"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("status     in-review\n"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("assignee   Bob\n")));
    qputenv("RAVELIN_REVIEWER", "Bob");
    ASSERT_EQ(library({"status", recording.toUpper(), "--set", "reviewed"}).status, 0);
    qunsetenv("RAVELIN_REVIEWER");

    const QJsonArray bobs = json({"list", "--status", "reviewed", "--assignee", "Bob"});
    ASSERT_EQ(bobs.size(), 1);
    EXPECT_EQ(bobs[0].toObject()["path"].toString(), archive);
    EXPECT_EQ(bobs[0].toObject()["reviewStatus"].toString(), "reviewed");
    EXPECT_EQ(json({"list", "--status", "new"}).size(), 2);

    const QJsonArray trail = json({"audit", "--recording", recording});
    ASSERT_EQ(trail.size(), 2);
    EXPECT_EQ(trail[0].toObject()["reviewer"].toString(), "Coordinator Carla");
    EXPECT_EQ(trail[0].toObject()["details"].toString(), "new -> in review; assigned to Bob");
    EXPECT_EQ(trail[1].toObject()["reviewer"].toString(), "Bob");
    EXPECT_EQ(trail[1].toObject()["action"].toString(), "status changed");
    EXPECT_EQ(json({"audit", "--to", "2000-01-01"}).size(), 0);

    for (const QStringList &wrong : {QStringList{"status", archive, "--set", "done"},
                                     QStringList{"status", dir.file("missing.aed")},
                                     QStringList{"list", "--status", "closed"}}) {
        run = library(wrong);
        EXPECT_EQ(run.status, 1) << wrong.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CliLibraryTest, testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST(CliLibraryArgumentsTest, WrongArgumentsAndPasswordsAreRefusedWithAMessage)
{
    TempDir dir;
    const QString db = dir.file(QStringLiteral("l.sqlite"));
    struct Case {
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {{"library", "--db", "postgresql://qa:secret@localhost/cases", "list"}, "password"},
        {{"library", "--db", db, "list", "--from", "2021-02-30"}, "--from"},
        {{"library", "--db", db, "list", "--model", "Q99"}, "--model"},
        {{"library", "--db", db, "list", "--ccf-below", "80"}, "--ccf-below"},
        {{"library", "--db", db, "add"}, "no archive"},
        {{"library", "--db", db, "prune", "--serial", "1"}, "--serial"},
        {{"library", "--db", db, "list", "--zone", "179"}, "--zone"},
        {{"library", "--db", db, "prune", "--zone", "0"}, "--zone"},
        {{"library", "--db", db, "frobnicate"}, "unknown action"},
    };
    for (const Case &c : cases) {
        const CliRun run = runCli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("secret"))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(db)) << "nothing is made for a refused command";
}

} // namespace

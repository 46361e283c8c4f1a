// SPDX-License-Identifier: GPL-3.0-or-later
// The window's catalogue: the "Katalog" root of the tree and its snapshots, browsing a
// catalogued folder, every listing of it against the same listing of the disk, adding a
// folder (and cancelling the add), searching into the pane, removing after a question.
// A real SQLite catalogue in a temporary folder ($LISTAVO_CATALOGUE).

#include "BranchWorker.h"
#include "Catalogue.h"
#include "CatalogueJobs.h"
#include "CatalogueProvider.h"
#include "FolderListingWorker.h"
#include "Gate.h"
#include "ModalHelper.h"
#include "TempTree.h"
#include "TForm1.h"
#include "TForm3.h"
#include "TForm4.h"
#include "Translations.h"
#include "WindowCatalogue.h"
#include "WindowTestHelpers.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <Qsci/qscicommandset.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {

std::unique_ptr<TForm1> windowOn(const std::string& branch) {
    auto w = std::make_unique<TForm1>();
    w->AboutOnFirstShow = false;
    w->ShellTree1->HandleNeeded();
    if (!branch.empty())
        w->ShellTree1->SetPath(branch);
    if (!QTest::qWaitFor([&] { return w->ShellTree1->Idle(); }, 5000))
        qWarning("the tree's readings did not end");
    return w;
}

bool treeIdle(TForm1& w) {
    return QTest::qWaitFor([&] { return w.ShellTree1->Idle(); }, 10000);
}

// The first node whose place in the catalogue `pick` accepts.
TShellnode* findNode(TForm1& w, const std::function<bool(const listavo::CataloguePlace&)>& pick) {
    for (QTreeWidgetItemIterator it(w.ShellTree1); *it; ++it) {
        auto* node = static_cast<TShellnode*>(*it);
        listavo::CataloguePlace place;
        if (!node->IsPlaceholder() &&
            listavo::CataloguePlaceOf(node->FNodeInfo.AbsolutePidl.get(), place) && pick(place))
            return node;
    }
    return nullptr;
}

TShellnode* catalogueRoot(TForm1& w) {
    return findNode(w, [](const listavo::CataloguePlace& p) { return p.root; });
}

TShellnode* folderNode(TForm1& w, const std::string& inside) {
    return findNode(
        w, [&](const listavo::CataloguePlace& p) { return !p.root && p.inside == inside; });
}

// Opens the node and waits for its children.
bool open(TForm1& w, TShellnode* node) {
    w.ShellTree1->Expand(node);
    return treeIdle(w);
}

// Makes `node` the selected and current folder, as a click does.
void choose(TForm1& w, TShellnode* node) {
    w.ShellTree1->Select(node);
    w.ShellTree1Click(w.ShellTree1);
}

// Answers the next text question (QInputDialog) with `text`, or cancels it.
QPointer<QTimer> typeInto(const QString& text, bool ok = true, QString* asked = nullptr) {
    return OnNextModal([text, ok, asked](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog);
        if (asked)
            *asked = dialog->labelText();
        dialog->setTextValue(text);
        ok ? dialog->accept() : dialog->reject();
    });
}

QPointer<QTimer> confirmWith(QMessageBox::StandardButton button) {
    return OnNextModal([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        box->button(button)->click();
    });
}

std::vector<listavo::SnapshotInfo> snapshots(const std::string& location) {
    return listavo::OpenCatalogue(location, listavo::CatalogueAccess::ReadOnly)->list();
}

// The pane's text with the header's date lines made equal.
QStringList withoutDates(const TForm1& w) {
    QStringList lines = paneLines(w);
    for (QString& l : lines)
        if (dateLine.match(l).hasMatch())
            l = QStringLiteral("DATE");
    return lines;
}

// Every listing command of the window on its current and selected folder, as text.
QList<QStringList> everyListing(TForm1& w) {
    QList<QStringList> out;
    auto branch = [&](void (TForm1::*handler)(QObject*), bool asks) {
        QSignalSpy done(w.Branches, &listavo::BranchWorker::finished);
        if (asks)
            OnNextModal([&w](QWidget*) { w.Form3->OKBtn->click(); });
        (w.*handler)(nullptr);
        if (!done.wait(10000))
            qWarning("a branch listing did not end");
        out << withoutDates(w);
    };
    auto folder = [&](void (TForm1::*handler)(QObject*)) {
        QSignalSpy done(w.FolderListings, &FolderListingWorker::finished);
        (w.*handler)(nullptr);
        if (!done.wait(10000))
            qWarning("a folder listing did not end");
        out << withoutDates(w);
    };
    branch(&TForm1::DB5Click, false);
    branch(&TForm1::Menu9Click, false);
    branch(&TForm1::DB6Click, true);
    branch(&TForm1::DB6aClick, true);
    OnNextModal([](QWidget* modal) { modal->close(); }); // the summary's "OK !"
    branch(&TForm1::DB20Click, false);
    folder(&TForm1::DB1Click);
    folder(&TForm1::DB12Click);
    folder(&TForm1::DB13Click);
    folder(&TForm1::DB14Click);
    // The column copy moves on to its next mode with each click: both runs take the same.
    const int mode = w.B30->Tag;
    folder(&TForm1::B30Click);
    w.B30->Tag = mode;
    return out;
}

} // namespace

class CatalogueWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void catalogueRootShowsSnapshots();
    void listingsOfACatalogueFolderEqualTheDisks();
    void cancelledAddLeavesTheCatalogue();
    void searchIntoThePane();
    void removeAfterConfirmation();
    void ctrlFIsTheSearchAlone();
    void speaksTheInterfaceLanguage_data();
    void speaksTheInterfaceLanguage();

private:
    // Adds `folder` through the window's add under `name` and waits for it.
    bool addThroughWindow(TForm1& w, const std::string& folder, const QString& name);

    std::unique_ptr<TempTree> tree_;
    std::string data_;
    std::string catalogue_;
};

// Data: r1.txt, r2.dat, A/a1.txt, A/a2.dat, A/Sub/x.txt, B/b1.txt, an odd name, .git/config.
void CatalogueWindowTest::init() {
    tree_ = std::make_unique<TempTree>();
    const time_t t = LocalTime(2003, 2, 3, 7, 5, 9);
    tree_->file("Data/r1.txt", 10, t);
    tree_->file("Data/r2.dat", 20, t);
    tree_->file("Data/A/a1.txt", 100, t);
    tree_->file("Data/A/a2.dat", 200, t);
    tree_->file("Data/A/Sub/x.txt", 5, t);
    tree_->file("Data/B/b1.txt", 12345, t);
    tree_->file("Data/B/tab\there.txt", 3, t);
    tree_->file("Data/.git/config", 7, t);
    tree_->link("r1.txt", "Data/link");
    data_ = tree_->path("Data");
    catalogue_ = tree_->path("cat/catalogue.db");
    ::setenv("LISTAVO_CATALOGUE", catalogue_.c_str(), 1);
}

void CatalogueWindowTest::cleanup() {
    ::unsetenv("LISTAVO_CATALOGUE");
    tree_.reset();
}

bool CatalogueWindowTest::addThroughWindow(TForm1& w, const std::string& folder,
                                           const QString& name) {
    QSignalSpy done(w.CatalogueWork, &CatalogueJobs::finished);
    typeInto(name);
    w.AddToCatalogue(folder);
    if (!done.wait(10000))
        return false;
    const auto result = done.first().first().value<CatalogueJobResult>();
    return result.error.empty() && !result.cancelled;
}

void CatalogueWindowTest::catalogueRootShowsSnapshots() {
    auto w = windowOn(data_);
    TShellnode* root = catalogueRoot(*w);
    QVERIFY(root);
    QCOMPARE(QString::fromStdString(root->Text()), QString("Katalog"));
    // No catalogue file yet: an empty catalogue, and looking makes none.
    QVERIFY(open(*w, root));
    QVERIFY(!folderNode(*w, "/"));
    QVERIFY(!std::filesystem::exists(catalogue_));

    QVERIFY(addThroughWindow(*w, data_, "Backup"));
    QVERIFY(addThroughWindow(*w, tree_->path("Data/A"), QString()));
    // The tree shows both at once, name and date; the unnamed one takes the folder's name.
    QVERIFY(treeIdle(*w));
    root = catalogueRoot(*w);
    QVERIFY(open(*w, root));
    QStringList captions;
    for (int i = 0; i < root->Count(); ++i)
        captions << QString::fromStdString(root->Item(i)->Text());
    QCOMPARE(captions.size(), 2);
    QVERIFY2(captions[0].startsWith("A (") && captions[1].startsWith("Backup ("),
             qPrintable(captions.join('|')));
    static const QRegularExpression when(R"(\(\d{4}-\d\d-\d\d \d\d:\d\d\)$)");
    QVERIFY2(when.match(captions[1]).hasMatch(), qPrintable(captions[1]));
    QCOMPARE(snapshots(catalogue_).size(), size_t(2));
    QVERIFY(w->StatusBar1->currentMessage().contains("Katalogisiert als A"));
}

void CatalogueWindowTest::listingsOfACatalogueFolderEqualTheDisks() {
    auto w = windowOn(data_);
    w->ShellTree1Click(w->ShellTree1);
    QVERIFY(w->ZeitPfad->isChecked());
    const QList<QStringList> live = everyListing(*w);
    QCOMPARE(live.size(), 10);
    QVERIFY(live[3].size() > 5);

    QVERIFY(addThroughWindow(*w, data_, "Backup"));
    // The disk goes: the catalogue alone knows the folder now.
    std::filesystem::remove_all(data_);
    QVERIFY(treeIdle(*w));
    TShellnode* root = catalogueRoot(*w);
    QVERIFY(root && open(*w, root));
    TShellnode* snapshot = folderNode(*w, "/");
    QVERIFY(snapshot);
    // Browsed folder by folder, folders only, as the disk's tree shows them.
    QVERIFY(open(*w, snapshot));
    QStringList children;
    for (int i = 0; i < snapshot->Count(); ++i)
        children << QString::fromStdString(snapshot->Item(i)->Text());
    QCOMPARE(children, QStringList({"A", "B"}));
    TShellnode* a = folderNode(*w, "/A");
    QVERIFY(a && open(*w, a));
    QVERIFY(folderNode(*w, "/A/Sub"));

    choose(*w, snapshot);
    const QList<QStringList> catalogued = everyListing(*w);
    for (int i = 0; i < live.size(); ++i)
        QVERIFY2(catalogued[i] == live[i],
                 qPrintable(QString("listing %1:\n%2\n---\n%3")
                                .arg(i)
                                .arg(catalogued[i].join('\n'), live[i].join('\n'))));

    // A folder inside: its own listing, the path line naming it as on the disk.
    choose(*w, a);
    QSignalSpy done(w->Branches, &listavo::BranchWorker::finished);
    w->DB5Click(nullptr);
    QVERIFY(done.wait(10000));
    QCOMPARE(paneLines(*w), QStringList({QString::fromStdString(data_) + "/A/",
                                         QString::fromStdString(data_) + "/A/Sub/"}));
}

void CatalogueWindowTest::cancelledAddLeavesTheCatalogue() {
    auto w = windowOn(data_);
    QVERIFY(addThroughWindow(*w, tree_->path("Data/B"), "Kept"));
    const auto before = snapshots(catalogue_);
    QCOMPARE(before.size(), size_t(1));

    Gate gate;
    w->CatalogueWork->setAfterFolder(gate.AfterEachFolder());
    QSignalSpy done(w->CatalogueWork, &CatalogueJobs::finished);
    typeInto("Dropped");
    w->AddToCatalogue(data_);
    QVERIFY(w->CatalogueWork->isRunning());
    QTRY_VERIFY(gate.reached.load() > 0);
    // The Info button cancels it; the window hears at once, the walk ends by itself.
    OnNextModal([](QWidget* modal) { modal->close(); }); // the About box
    w->BInfo->click();
    QCOMPARE(done.size(), 1);
    QVERIFY(done.first().first().value<CatalogueJobResult>().cancelled);
    QVERIFY(!w->CatalogueWork->isRunning());
    gate.Open();
    QVERIFY(w->StatusBar1->currentMessage().contains("unverändert"));
    // Once the walk has wound down the catalogue is as it was, and usable.
    QTRY_VERIFY(QTest::qWaitFor([&] { return snapshots(catalogue_).size() == 1; }, 100));
    w->CatalogueWork->setAfterFolder({});
    QVERIFY(addThroughWindow(*w, data_, "Later"));
    const auto after = snapshots(catalogue_);
    QCOMPARE(after.size(), size_t(2));
    for (const auto& s : after)
        QVERIFY(s.name != "Dropped");

    // A cancelled name question adds nothing.
    typeInto("x", false);
    w->AddToCatalogue(data_);
    QVERIFY(!w->CatalogueWork->isRunning());
}

void CatalogueWindowTest::searchIntoThePane() {
    auto w = windowOn(data_);
    QVERIFY(addThroughWindow(*w, data_, "Backup"));
    w->RichEdit1->setText("old text");
    QSignalSpy done(w->CatalogueWork, &CatalogueJobs::finished);
    typeInto("A1");
    w->CatalogueSearch->trigger();
    QVERIFY(done.wait(10000));
    QCOMPARE(paneLines(*w), QStringList({"Backup:/A/a1.txt"}));
    QVERIFY2(w->StatusBar1->currentMessage().contains("1 Treffer"),
             qPrintable(w->StatusBar1->currentMessage()));

    // Several hits in list order; none leaves an empty pane and says so.
    typeInto(".txt");
    w->CatalogueSearch->trigger();
    QVERIFY(done.wait(10000));
    QCOMPARE(paneLines(*w),
             QStringList({"Backup:/r1.txt", "Backup:/A/a1.txt", "Backup:/A/Sub/x.txt",
                          "Backup:/B/b1.txt", "Backup:/B/tab\\there.txt"}));
    typeInto("nothing-like-this");
    w->CatalogueSearch->trigger();
    QVERIFY(done.wait(10000));
    QCOMPARE(paneLines(*w).join(""), QString());
    QVERIFY(w->StatusBar1->currentMessage().contains("0 Treffer"));
}

void CatalogueWindowTest::removeAfterConfirmation() {
    auto w = windowOn(data_);
    QVERIFY(addThroughWindow(*w, data_, "Backup"));
    QVERIFY(treeIdle(*w));
    TShellnode* root = catalogueRoot(*w);
    QVERIFY(root && open(*w, root));
    TShellnode* snapshot = folderNode(*w, "/");
    QVERIFY(snapshot);
    listavo::CataloguePlace place;
    QVERIFY(listavo::CataloguePlaceOf(snapshot->FNodeInfo.AbsolutePidl.get(), place));

    // "No" keeps it.
    confirmWith(QMessageBox::No);
    w->RemoveFromCatalogue(place.snapshot, QString::fromStdString(snapshot->Text()));
    QVERIFY(!w->CatalogueWork->isRunning());
    QCOMPARE(snapshots(catalogue_).size(), size_t(1));

    // "Yes" removes it, and the tree follows.
    QSignalSpy done(w->CatalogueWork, &CatalogueJobs::finished);
    confirmWith(QMessageBox::Yes);
    w->RemoveFromCatalogue(place.snapshot, QString::fromStdString(snapshot->Text()));
    QVERIFY(done.wait(10000));
    QVERIFY(snapshots(catalogue_).empty());
    QVERIFY(treeIdle(*w));
    QTRY_VERIFY(!folderNode(*w, "/"));
}

void CatalogueWindowTest::ctrlFIsTheSearchAlone() {
    auto w = windowOn("");
    const QKeySequence ctrlF(Qt::CTRL | Qt::Key_F);
    QCOMPARE(w->CatalogueSearch->shortcut(), ctrlF);
    int bound = 0;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->shortcuts().contains(ctrlF))
            ++bound;
    QCOMPARE(bound, 1);
    QVERIFY(!w->RichEdit1->standardCommands()->boundTo((Qt::CTRL | Qt::Key_F).toCombined()));
    // The catalogue's location is an option; the field shows the default while empty.
    QCOMPARE(w->Form4->CatalogueFile->placeholderText(), QString::fromStdString(catalogue_));
    const std::string other = tree_->path("other.db");
    w->SetCatalogueFile(QString::fromStdString(other));
    QCOMPARE(w->Catalogue->location(), other);
}

// The name question, the add's and the search's status lines in each interface language.
void CatalogueWindowTest::speaksTheInterfaceLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("found");
    QTest::newRow("de") << int(listavo::GermanTag) << "Name des Snapshots von %1:"
                        << R"(^Katalogisiert als Backup: \d+ Dateien, \d+ Ordner, [\d.]+ Bytes$)"
                        << "Gefunden: 1 Treffer für \"A1\"";
    QTest::newRow("en") << int(listavo::EnglishTag) << "Name of the snapshot of %1:"
                        << R"(^Catalogued as Backup: \d+ files, \d+ folders, [\d.]+ bytes$)"
                        << "Found: 1 hits for \"A1\"";
    QTest::newRow("fr")
        << int(listavo::FrenchTag) << "Nom de l’instantané de %1 :"
        << R"(^Catalogué sous le nom Backup : \d+ fichiers, \d+ dossiers, [\d.]+ octets$)"
        << "Trouvé : 1 résultat(s) pour « A1 »";
}

void CatalogueWindowTest::speaksTheInterfaceLanguage() {
    QFETCH(int, language);
    QFETCH(QString, question);
    QFETCH(QString, added);
    QFETCH(QString, found);
    auto w = windowOn(data_);
    if (language != listavo::GermanTag)
        w->ChooseLanguage(language);
    QSignalSpy done(w->CatalogueWork, &CatalogueJobs::finished);
    QString asked;
    typeInto("Backup", true, &asked);
    w->AddToCatalogue(data_);
    QVERIFY(done.wait(10000));
    QCOMPARE(asked, question.arg(QString::fromStdString(data_)));
    const QString status = w->StatusBar1->currentMessage();
    QVERIFY2(QRegularExpression(added).match(status).hasMatch(), qPrintable(status));
    typeInto("A1");
    w->CatalogueSearch->trigger();
    QVERIFY(done.wait(10000));
    QCOMPARE(w->StatusBar1->currentMessage(), found);
}

int main(int argc, char** argv) {
    int appArgc = 1;
    QApplication app(appArgc, argv);
    CatalogueWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "CatalogueWindowTest.moc"

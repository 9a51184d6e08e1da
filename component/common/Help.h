#pragma once
#include "host/session/HostObject.h"

#include <QString>

namespace host {
class Session;
}

namespace component {

class Ui;

// Our help library: the bundled help pages, one per topic, opened in the
// user's browser. Registered on the session under its programmatic name.
class qhelpMe : public host::HostObject {
public:
    static constexpr const char* ProgId = "qhelpmeLib.qhelpMe";

    qhelpMe(Ui& ui, QString folder);
    // Opens the topic's page; an unknown or empty topic opens the index.
    void StartHelp(const QString& topic, int ownerHandle);
    // The page of a topic ("telling", "telling.htm", "hjelp/telling.html#x").
    QString pageFor(const QString& topic) const;

private:
    Ui& m_ui;
    QString m_folder;
};

// The folder of the bundled pages: $STORAGECOUNT_HELP_DIR, else "help" beside
// the program (a build folder), else share/storagecount/help of the prefix
// the program is installed in.
QString defaultHelpFolder();
void registerHelpLibrary(host::Session& session, Ui& ui, const QString& folder = defaultHelpFolder());

// Opens help for the topic. Nothing happens when the help library is missing.
void ShowHelp(const QString& topic, host::Session* us, int ownerHandle);

// Opens a document (the import log) with the program the workstation uses
// for it, without waiting for that program.
class docViewer {
public:
    explicit docViewer(Ui& ui) : m_ui(ui) {}
    // True when a program was started; otherwise tells the user the shell's
    // error code ("Error: 31") and where the file is, and answers false.
    bool ShellApp(const QString& path, const QString& verb);
    // The same without telling the user: ShellOk or the shell's error code,
    // for a caller that words the failure itself.
    int Open(const QString& path, const QString& verb);
    bool IsRunning() const { return m_IsRunning; }

private:
    Ui& m_ui;
    bool m_IsRunning = false;
};

} // namespace component

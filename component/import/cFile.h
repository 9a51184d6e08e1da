#pragma once
#include <QFile>
#include <QString>
#include <QTextStream>
#include <memory>

namespace component {

// Temporary file names and line-by-line file work for the import log. Never
// raises: a failure gives False, an empty text or nothing, and its text is
// kept in LastError.
class cFile {
public:
    cFile() = default;
    ~cFile() { Closefile(); }
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    // The temporary folder with its closing separator; empty when there is none.
    static QString GetTempDir();
    // A new file in the temporary folder, made here and now under a name no
    // other file has, readable and writable by the owner alone, so that no
    // other user can read or replace what is written to it: the prefix, a
    // unique part and "." followed by the extension (none when it is empty).
    // Empty when no file could be made.
    static QString GetTempFile(const QString& prefix, const QString& extension);
    // The same in the given folder (its path with or without the closing separator).
    static QString NewFileIn(const QString& folder, const QString& prefix, const QString& extension);
    static bool FileExist(const QString& path);
    static qint32 GetFileSize(const QString& path);

    // Opens for output (created or emptied), else for appending, else for reading.
    bool Openfile(const QString& path, bool forOutput, bool forAppend);
    // The next line; empty at the end or on a failure.
    QString ReadLine();
    // Writes the text as one line ended by carriage return and line feed.
    void WriteLine(const QString& text);
    bool IsEof() const;
    qint32 LinePosition() const { return m_LinePosition; }
    void Closefile();
    bool IsOpen() const { return m_file != nullptr; }
    const QString& LastError() const { return m_LastError; }

private:
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
    qint32 m_LinePosition = 0;
    QString m_LastLine;
    QString m_LastError;
};

} // namespace component

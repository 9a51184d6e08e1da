#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace host {

// One named argument of a managed object's method.
struct QelValue {
    QString name;
    QVariant value;
};
using QelValues = QList<QelValue>;

// A managed object reached through the bridge: methods called by name with
// named arguments. An unknown method or a missing argument raises host::Error.
class DotNetObject {
public:
    virtual ~DotNetObject() = default;
    virtual QVariant InvokeMethod(const QString& method, const QelValues& args = {}) = 0;

protected:
    // The named argument's value; host::Error when the caller left it out.
    static QVariant argument(const QelValues& args, const QString& name, const QString& method);
    [[noreturn]] static void unknownMethod(const QString& method);
};

// us.NetBridge: makes managed objects by class name. Our classes are built
// into the program, so the assembly path is taken as the host passes it and
// never opened.
class NetBridge {
public:
    using Factory = std::function<std::unique_ptr<DotNetObject>()>;

    void registerClass(const QString& className, Factory factory);
    // Throws host::Error when no class of that name is known.
    std::unique_ptr<DotNetObject> GetV3DotNetObject(const QString& assemblyPath, const QString& className) const;
    QelValue NewV3QelValue(const QString& name, const QVariant& value) const { return {name, value}; }

private:
    QHash<QString, Factory> m_classes;
};

} // namespace host

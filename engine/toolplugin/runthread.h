#pragma once
// The thread an engine module runs its driver on.

#include <QThread>

class RunThread : public QThread {
    Q_OBJECT

public:
    explicit RunThread(QObject *parent = nullptr);
    void setArguments(int count, char **vector);

protected:
    void run() override;

private:
    int argumentCount = 0;
    char **argumentVector = nullptr;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace report {

// The rows a report walks. The engine moves through them with first/next (and prior,
// to print a group's footer on the group's last row) and reads the current row's
// fields by index. A pipeline that another one follows (a detail query re-opened for
// the current row) hooks the after-scroll notification.
class Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual void first() = 0;
    // Past the last row eof() turns true and the last row stays current.
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;

    // Index of a field, the name matched without letter case; -1 when there is none.
    virtual int fieldIndex(const QString& name) const = 0;
    // Typed value of the current row (a null QVariant for null).
    virtual QVariant value(int field) const = 0;
    // The field's own text, as it shows without a display format.
    virtual QString text(int field) const = 0;
    // The value as a number; null gives 0.
    virtual double number(int field) const = 0;

    // The same by field name, for report events (throws ReportError when absent).
    QVariant value(const QString& field) const { return value(indexOf(field)); }
    QString text(const QString& field) const { return text(indexOf(field)); }
    double number(const QString& field) const { return number(indexOf(field)); }

    // Runs after every move to another row, also right after first().
    void setAfterScroll(std::function<void()> hook) { afterScroll_ = std::move(hook); }

protected:
    void scrolled()
    {
        if (afterScroll_) afterScroll_();
    }
    int indexOf(const QString& field) const;

private:
    std::function<void()> afterScroll_;
};

// Rows held in memory: tests, and data a window computes itself.
class MemoryPipeline : public Pipeline {
public:
    explicit MemoryPipeline(QStringList fields, std::vector<QVariantList> rows = {});

    // Replaces the rows, as re-opening a query does; the cursor goes to the first row
    // without notifying.
    void setRows(std::vector<QVariantList> rows);
    // Replaces the field names (rows read from a statement whose columns are known once
    // it has run).
    void setFields(QStringList fields) { fields_ = std::move(fields); }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int row() const { return row_; }

    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    bool isEmpty() const override { return rows_.empty(); }
    int fieldIndex(const QString& name) const override;
    using Pipeline::number;
    using Pipeline::text;
    using Pipeline::value;
    QVariant value(int field) const override;
    QString text(int field) const override;
    double number(int field) const override;

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    int row_ = 0;
    bool eof_ = true;
};

} // namespace report

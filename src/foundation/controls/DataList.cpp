/*
 * Keeps 32-bit integers in a vector; the calls that take an index pass it through Check, which
 * throws EListError before the list is changed.
 */
#include "foundation/controls/DataList.h"

#include <algorithm>
#include <string>

namespace pm {

EListError::EListError(long long index)
    : std::out_of_range("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")") {}

void DataListBox::Check(int index) const {
  if (index < 0 || index >= Count()) throw EListError(index);
}

int DataListBox::Add(std::int32_t value) {
  values_.push_back(value);
  return Count() - 1;
}

std::int32_t DataListBox::Get(int index) const {
  Check(index);
  return values_[static_cast<std::size_t>(index)];
}

void DataListBox::Put(int index, std::int32_t value) {
  Check(index);
  values_[static_cast<std::size_t>(index)] = value;
}

void DataListBox::Delete(int index) {
  Check(index);
  values_.erase(values_.begin() + index);
}

int DataListBox::IndexOf(std::int32_t value) const {
  auto it = std::find(values_.begin(), values_.end(), value);
  return it == values_.end() ? -1 : static_cast<int>(it - values_.begin());
}

void DataListBox::Move(int curIndex, int newIndex) {
  // Equal indexes return before the range check, so Move(99, 99) does nothing even on an empty
  // list.
  if (curIndex == newIndex) return;
  Check(curIndex);
  Check(newIndex);
  std::int32_t value = values_[static_cast<std::size_t>(curIndex)];
  values_.erase(values_.begin() + curIndex);
  // newIndex counts in the list after the removal: Move(0, 2) on 10, 20, 30, 40 gives 20, 30, 10,
  // 40.
  values_.insert(values_.begin() + newIndex, value);
}

void DataListBox::Sort() { std::sort(values_.begin(), values_.end()); }

void DataListBox::SortUnique() {
  Sort();
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
}

void DataListBox::RemoveValue(std::int32_t value) {
  values_.erase(std::remove(values_.begin(), values_.end(), value), values_.end());
}

}  // namespace pm

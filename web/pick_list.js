// A pick-only drop-down list (ARIA combobox with a listbox) that draws only the
// rows in view: a bus list holds up to 11607 entries, which a native select
// takes hundreds of milliseconds to build. Like the window's lists it raises
// "change" on every pick by the user, by mouse or keyboard, also of the entry
// already chosen, and never when the program sets it.
const RowHeight = 22;
const RowsShown = 12;
const TypeAheadMs = 800;

export class PickList {
  constructor(element) {
    this.element = element;
    this.items = [];
    this.chosen = -1;
    this.active = -1;
    this.typed = '';
    this.typedAt = 0;
    element.pickList = this;

    this.text = element.querySelector('.pick-text');
    this.popup = document.getElementById(element.getAttribute('aria-controls'));
    this.spacer = document.createElement('div');
    this.spacer.className = 'pick-spacer';
    this.popup.append(this.spacer);

    element.addEventListener('keydown', (event) => this.onKey(event));
    element.addEventListener('click', () => (this.isOpen() ? this.close() : this.open()));
    element.addEventListener('blur', () => this.close());
    this.popup.addEventListener('scroll', () => this.drawRows());
    // Keeps the focus on the combobox while a row is pressed.
    this.popup.addEventListener('mousedown', (event) => event.preventDefault());
    this.popup.addEventListener('click', (event) => {
      const row = event.target.closest('[role=option]');
      if (row) this.pick(Number(row.dataset.index));
      this.close();
    });
  }

  setItems(texts) {
    this.items = texts;
    this.chosen = -1;
    this.active = -1;
    this.close();
    this.showChosen();
  }

  get selectedIndex() { return this.chosen; }

  set selectedIndex(index) {
    this.chosen = index >= 0 && index < this.items.length ? index : -1;
    this.showChosen();
  }

  get value() { return this.chosen >= 0 ? this.items[this.chosen] : ''; }

  isOpen() { return this.element.getAttribute('aria-expanded') === 'true'; }

  open() {
    if (this.items.length === 0 || this.isOpen()) return;
    this.element.setAttribute('aria-expanded', 'true');
    this.popup.hidden = false;
    this.typed = '';
    this.popup.style.height = `${Math.min(this.items.length, RowsShown) * RowHeight + 2}px`;
    this.spacer.style.height = `${this.items.length * RowHeight}px`;
    this.moveActive(Math.max(this.chosen, 0), 'centre');
  }

  close() {
    if (!this.isOpen()) return;
    this.element.setAttribute('aria-expanded', 'false');
    this.element.removeAttribute('aria-activedescendant');
    this.typed = '';
    this.popup.hidden = true;
  }

  // A pick by the user.
  pick(index) {
    this.selectedIndex = Math.min(Math.max(index, 0), this.items.length - 1);
    this.element.dispatchEvent(new Event('change'));
  }

  showChosen() {
    this.text.textContent = this.value;
  }

  moveActive(index, align = 'nearest') {
    this.active = Math.min(Math.max(index, 0), this.items.length - 1);
    const top = this.active * RowHeight;
    const view = this.popup.clientHeight || RowsShown * RowHeight;
    if (align === 'centre') this.popup.scrollTop = top - (view - RowHeight) / 2;
    else if (top < this.popup.scrollTop) this.popup.scrollTop = top;
    else if (top + RowHeight > this.popup.scrollTop + view) this.popup.scrollTop = top + RowHeight - view;
    this.drawRows();
    this.element.setAttribute('aria-activedescendant', this.rowId(this.active));
  }

  rowId(index) { return `${this.element.id}-row-${index}`; }

  drawRows() {
    const first = Math.max(0, Math.floor(this.popup.scrollTop / RowHeight) - 2);
    const last = Math.min(this.items.length, first + RowsShown + 4);
    const rows = [];
    for (let i = first; i < last; ++i) {
      const row = document.createElement('div');
      row.setAttribute('role', 'option');
      row.id = this.rowId(i);
      row.dataset.index = i;
      row.textContent = this.items[i];
      row.style.top = `${i * RowHeight}px`;
      row.setAttribute('aria-selected', String(i === this.chosen));
      row.setAttribute('aria-posinset', i + 1);
      row.setAttribute('aria-setsize', this.items.length);
      if (i === this.active) row.classList.add('active');
      rows.push(row);
    }
    this.spacer.replaceChildren(...rows);
  }

  // Typed characters find the next entry that begins with them, as in a Windows list.
  typeAhead(char) {
    const now = performance.now();
    this.typed = now - this.typedAt < TypeAheadMs ? this.typed + char : char;
    this.typedAt = now;
    const from = this.isOpen() ? this.active : this.chosen;
    const n = this.items.length;
    const start = this.typed.length > 1 ? Math.max(from, 0) : from + 1;
    for (let k = 0; k < n; ++k) {
      const i = (start + k + n) % n;
      if (this.items[i].startsWith(this.typed)) return i;
    }
    return -1;
  }

  onKey(event) {
    if (this.items.length === 0) return;
    const open = this.isOpen();
    const at = open ? this.active : this.chosen;
    const page = RowsShown - 1;
    const moves = {
      ArrowDown: at + 1, ArrowUp: at - 1, ArrowRight: at + 1, ArrowLeft: at - 1,
      PageDown: at + page, PageUp: Math.max(at, 0) - page, Home: 0, End: this.items.length - 1,
    };
    let target;
    if (event.key === 'ArrowDown' && event.altKey || event.key === 'F4') {
      if (open) this.close(); else this.open();
    } else if (event.key in moves && !event.altKey && !(open && (event.key === 'ArrowLeft' || event.key === 'ArrowRight'))) {
      target = moves[event.key];
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (open) {
        this.pick(this.active);
        this.close();
      } else {
        this.open();
      }
    } else if (event.key === 'Escape' && open) {
      this.close();
    } else if (event.key === 'Tab' && open) {
      this.pick(this.active);
      this.close();
      return;  // the focus moves on
    } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
      const found = this.typeAhead(event.key);
      if (found >= 0) target = found;
    } else {
      return;
    }
    event.preventDefault();
    if (target === undefined) return;
    target = Math.min(Math.max(target, 0), this.items.length - 1);
    if (open) this.moveActive(target);
    else if (target !== this.chosen) this.pick(target);
  }
}

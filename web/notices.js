// Messages shown beside the part of the page that gave them. A message still
// on view that comes again is counted instead of shown twice, and moves to the
// top. The areas themselves are not live regions: the page announces once per
// action (see announce in page.js); only errors interrupt, as alerts.
const MaxNotices = 4;

export class NoticeArea {
  constructor(element) {
    this.element = element;
  }

  show(text, kind = 'message') {
    const same = [...this.element.children].find((n) => n.dataset.kind === kind && n.dataset.text === text);
    const notice = same ?? this.create(text, kind);
    if (same) {
      same.dataset.count = Number(same.dataset.count) + 1;
      same.querySelector('.notice-count').textContent = `\u00d7${same.dataset.count}`;
    }
    this.element.prepend(notice);
    while (this.element.children.length > MaxNotices) this.element.lastElementChild.remove();
  }

  clear() {
    this.element.replaceChildren();
  }

  create(text, kind) {
    const notice = document.createElement('div');
    notice.className = `notice ${kind}`;
    Object.assign(notice.dataset, { kind, text, count: 1 });
    if (kind === 'error') notice.setAttribute('role', 'alert');
    const body = document.createElement('p');
    body.className = 'notice-text';
    body.textContent = text;
    const count = document.createElement('span');
    count.className = 'notice-count';
    count.setAttribute('aria-label', 'times');
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'dismiss';
    close.setAttribute('aria-label', 'Dismiss message');
    close.textContent = '\u00d7';
    close.addEventListener('click', () => notice.remove());
    notice.append(body, count, close);
    return notice;
  }
}

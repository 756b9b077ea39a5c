'use strict';
// The calculator page. Every result comes from our C++ engine, compiled to
// WebAssembly (engine.js and engine.wasm); this file only binds it to the
// page. Every edit of the number and every switch runs one recalculation, as
// in the window; the batch area gives a table and the console's CSV; a
// residents' list gives its workbook, its check and a code finder.

// The switches as the engine takes them, one bit each.
const SwitchBits = { jumper4: 1, jumper5: 2, zeros: 4 };
// The batch table shows at most this many numbers; the CSV has them all.
const TableLimit = 1000;

// The engine's functions over the module's memory: the text goes in as UTF-8,
// the answer comes back as bytes.
async function loadEngine() {
  const module = await createKeycodeEngine();
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const put = (text) => {
    const bytes = encoder.encode(text);
    const at = module._zorvel_input(bytes.length); // may grow the memory: HEAPU8 after it
    module.HEAPU8.set(bytes, at);
  };
  const answer = (size) => {
    const at = module._zorvel_result();
    return module.HEAPU8.slice(at, at + size);
  };
  const lines = (size) => decoder.decode(answer(size)).split('\n').slice(0, -1);
  return {
    // The page's texts by name, from the engine's message table.
    messages: Object.fromEntries(lines(module._zorvel_messages()).map((line) => line.split('\t'))),
    // { status, hex, dec }: hex and dec are empty for an incorrect number.
    recalculate(text, switches) {
      put(text);
      const [status, ...codes] = lines(module._zorvel_recalculate(switches));
      const half = codes.length / 2;
      return { status, hex: codes.slice(0, half), dec: codes.slice(half) };
    },
    // What a paste of text inserts into the number field (the window's rule).
    pastedText(text) {
      put(text);
      return decoder.decode(answer(module._zorvel_pasted_text()));
    },
    csvHeader: () => answer(module._zorvel_csv_header()),
    csvRow(text, switches) {
      put(text);
      return answer(module._zorvel_csv_row(switches));
    },
    // A residents' list (its file's bytes) read and kept in the engine:
    // { encoding, rows, header } or { error }.
    readList(bytes) {
      const at = module._zorvel_input(bytes.length);
      module.HEAPU8.set(bytes, at);
      return JSON.parse(decoder.decode(answer(module._zorvel_list_read())));
    },
    // The kept list's check under switches, its numbers in column (from 0):
    // { summary, problems: [zorvel-keycode --check's JSON objects] }.
    checkList(column, switches) {
      return JSON.parse(decoder.decode(answer(module._zorvel_list_check(column, switches))));
    },
    // The kept list's rows whose number gives code: { rows: [zorvel-keycode
    // --find's JSON objects] }, or { unreadable } for text that reads no way
    // as a code.
    findInList(column, switches, code) {
      put(code);
      return JSON.parse(decoder.decode(answer(module._zorvel_list_find(column, switches))));
    },
  };
}

// The workbook writer (workbook.js and workbook.wasm: the console's .xlsx
// printer), loaded when a workbook is first asked for, not with the page.
let workbookWriter = null;
function loadWorkbookWriter() {
  workbookWriter ??= new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'workbook.js';
    script.onload = () => createWorkbookWriter().then(resolve, reject);
    script.onerror = () => reject(new Error('the workbook writer could not be loaded'));
    document.head.append(script);
  }).then((module) => ({
    // The list's bytes with each row's codes beside it as a workbook, as
    // zorvel-keycode --column N --format xlsx writes it: { bytes } or { error }.
    workbook(bytes, column, switches) {
      const at = module._zorvel_input(bytes.length);
      module.HEAPU8.set(bytes, at);
      const size = module._zorvel_list_workbook(column, switches);
      const result = module.HEAPU8.slice(module._zorvel_result(), module._zorvel_result() + size);
      return module._zorvel_failed() ? { error: new TextDecoder().decode(result) } : { bytes: result };
    },
  }));
  workbookWriter.catch(() => { workbookWriter = null; }); // a later click tries again
  return workbookWriter;
}

const byId = (id) => document.getElementById(id);

function switches() {
  let bits = 0;
  for (const [id, bit] of Object.entries(SwitchBits)) {
    if (byId(id).checked) bits |= bit;
  }
  return bits;
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// Copies a code; the button says "Copied" for a moment, and so does a polite
// live region, which screen readers announce (the button's own name stays
// "Copy" and its row and column). Each copy puts a new text into the region,
// so that a second copy is announced too.
async function copyText(field, button, copiedText) {
  try {
    await navigator.clipboard.writeText(field.value);
  } catch {
    field.select(); // no clipboard interface (a page served over plain http)
    document.execCommand('copy');
  }
  const copied = byId('copied');
  button.textContent = copiedText;
  copied.textContent = copiedText;
  setTimeout(() => {
    button.textContent = 'Copy';
    copied.textContent = '';
  }, 1500);
}

// The rows of the page, one for each format, each a title and a read-only
// field with its copy button under the HEX and DEC headings (in the page from
// the start, so that nothing moves when the engine has loaded); returns their
// titles and fields.
function bindCodes(messages) {
  const codes = byId('codes');
  const fields = (column) => [...codes.querySelectorAll(`.cell.${column} .code`)];
  for (const cell of codes.querySelectorAll('.cell')) {
    const field = cell.querySelector('.code');
    const button = cell.querySelector('.copy');
    button.addEventListener('click', () => copyText(field, button, messages.copied));
  }
  return {
    titles: [...codes.querySelectorAll('.title')].map((title) => title.textContent),
    hex: fields('hex'),
    dec: fields('dec'),
  };
}

// The batch's numbers: one per line; a last line without its line break
// counts, an empty text has none (as the console reads them).
function batchLines() {
  const text = byId('batch').value;
  if (text === '') return [];
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}

function buildTableHead(titles) {
  const top = element('tr');
  const sub = element('tr');
  const number = element('th', '', 'Number');
  number.rowSpan = 2;
  top.append(number);
  for (const title of titles) {
    const th = element('th', '', title);
    th.colSpan = 2;
    top.append(th);
    sub.append(element('th', '', 'HEX'), element('th', '', 'DEC'));
  }
  byId('results').tHead.append(top, sub);
}

// The batch's table: a row per line, its text, then its codes or its status
// across the codes' columns (two for each of the formats).
function showBatch(engine, formats) {
  const lines = batchLines();
  const bits = switches();
  const trs = lines.slice(0, TableLimit).map((line) => {
    const tr = element('tr');
    tr.append(element('td', 'number', line));
    const result = engine.recalculate(line, bits);
    if (result.status) {
      const td = element('td', 'status', result.status);
      td.colSpan = 2 * formats;
      tr.append(td);
    } else {
      result.hex.forEach((hex, row) => tr.append(element('td', '', hex), element('td', '', result.dec[row])));
    }
    return tr;
  });
  byId('results').tBodies[0].replaceChildren(...trs);
  byId('table-box').hidden = lines.length === 0;
  byId('batch-note').textContent = lines.length > TableLimit
    ? fill(engine.messages.tableShowsFirst, { shown: TableLimit, total: lines.length })
    : '';
}

// Saves blob as a file called name, as a download.
function save(blob, name) {
  const link = element('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.hidden = true;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// A text of the engine's message table with each {name} in it replaced by
// values[name] (a name values has not stays as it is).
function fill(text, values) {
  return text.replace(/\{(\w+)\}/g, (part, name) => (name in values ? String(values[name]) : part));
}

// Puts text into a polite live region, once: a screen reader hears each new
// text once, and nothing when it is the same again.
function announce(region, text) {
  if (region.textContent !== text) region.textContent = text;
}

// The find field waits this long after the last key before it searches, so
// that a screen reader hears the result once, not at every keystroke.
const FindDelay = 700;

// The check report of the list (the engine's): a row per problem with its
// rows, and its summary in a polite live region, said once as it appears.
function showReport(result, messages) {
  const trs = result.problems.map((problem) => {
    const tr = element('tr');
    tr.append(element('td', '', messages[`problem ${problem.problem}`] ?? problem.problem),
      element('td', '', problem.format ?? ''), element('td', '', problem.code ?? problem.key ?? ''),
      element('td', '', problem.number ?? (problem.numbers ?? []).join(', ')),
      element('td', '', problem.lines.join(', ')));
    return tr;
  });
  byId('check-table').tBodies[0].replaceChildren(...trs);
  byId('check-box').hidden = trs.length === 0;
  announce(byId('check-summary'), result.summary);
}

// The rows whose number gives the code in the find field (the engine's
// search), and what was found in a polite live region.
function showFound(result, messages) {
  const box = byId('find-box');
  box.hidden = true;
  if (result === null) {
    announce(byId('find-result'), '');
    return;
  }
  if (result.unreadable) {
    announce(byId('find-result'), messages.codeUnreadable);
    return;
  }
  const trs = result.rows.map((row) => {
    const tr = element('tr');
    const matched = row.matched.map((m) => `${m.format} ${m.column}`).join(', ');
    tr.append(element('td', '', row.lines.join(', ')), element('td', '', row.number),
      element('td', '', matched));
    return tr;
  });
  byId('find-table').tBodies[0].replaceChildren(...trs);
  box.hidden = trs.length === 0;
  const rows = result.rows.flatMap((row) => row.lines);
  announce(byId('find-result'), rows.length === 0 ? messages.noRowHasCode
    : fill(rows.length === 1 ? messages.rowHasCode : messages.rowsHaveCode, { rows: rows.join(', ') }));
}

// The residents' list: a file chosen with the picker or dropped on its zone
// is read by the engine (nothing of it leaves the browser); once its number
// column is chosen, the list's check, the code finder and its workbook.
function bindList(engine) {
  const { messages } = engine;
  const picker = byId('list-file');
  const zone = byId('drop-zone');
  const note = byId('list-note');
  const column = byId('list-column');
  const findField = byId('find-code');
  const xlsx = byId('download-xlsx');
  const xlsxNote = byId('xlsx-note');
  let list = null; // { name, bytes }
  let findTimer = 0;

  const chosen = () => (list && column.value !== '' ? Number(column.value) : null);

  const find = () => {
    clearTimeout(findTimer);
    const at = chosen();
    const code = findField.value.trim();
    showFound(at === null || code === '' ? null : engine.findInList(at, switches(), code), messages);
  };

  const check = () => {
    const at = chosen();
    byId('check').hidden = at === null;
    xlsx.disabled = at === null;
    if (at === null) return;
    showReport(engine.checkList(at, switches()), messages);
    find();
  };

  async function open(file) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    const info = engine.readList(bytes);
    if (!info.error && info.header.length === 0) info.error = messages.listEmpty;
    byId('list-actions').hidden = Boolean(info.error);
    note.classList.toggle('error', Boolean(info.error));
    if (info.error) {
      list = null;
      note.textContent = fill(messages.listUnread, { file: file.name, error: info.error });
      check();
      return;
    }
    list = { name: file.name, bytes };
    note.textContent = fill(info.rows === 1 ? messages.listReadOneRow : messages.listReadRows,
      { file: file.name, rows: info.rows, encoding: info.encoding });
    const placeholder = element('option', '', 'Choose the column of numbers');
    placeholder.value = '';
    column.replaceChildren(placeholder, ...info.header.map((name, at) => {
      const option = element('option', '', name.trim() === '' ? `Column ${at + 1}` : name);
      option.value = String(at);
      return option;
    }));
    xlsxNote.textContent = '';
    check();
  }

  picker.addEventListener('change', () => {
    if (picker.files.length === 0) return;
    open(picker.files[0]);
    picker.value = ''; // the same file chosen again (changed, say) is read again
  });
  // A file dropped anywhere on the page is not opened in its place.
  for (const type of ['dragover', 'drop']) {
    document.addEventListener(type, (event) => event.preventDefault());
  }
  zone.addEventListener('dragover', () => zone.classList.add('dragging'));
  zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
  zone.addEventListener('drop', (event) => {
    zone.classList.remove('dragging');
    const [file] = event.dataTransfer.files;
    if (file) open(file);
  });
  column.addEventListener('change', check);
  for (const id of Object.keys(SwitchBits)) byId(id).addEventListener('change', check);
  // While a code is typed, the last result is taken away (an emptied live
  // region says nothing); the new one comes once the typing pauses.
  findField.addEventListener('input', () => {
    clearTimeout(findTimer);
    byId('find-box').hidden = true;
    announce(byId('find-result'), '');
    findTimer = setTimeout(find, FindDelay);
  });
  findField.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') find();
  });

  xlsx.addEventListener('click', async () => {
    const at = chosen();
    if (at === null) return;
    const { name, bytes } = list;
    xlsxNote.classList.remove('error');
    xlsxNote.textContent = messages.writingWorkbook;
    let result;
    try {
      result = (await loadWorkbookWriter()).workbook(bytes, at, switches());
    } catch (error) {
      result = { error: fill(messages.workbookNotWritten, { error: error.message ?? error }) };
    }
    xlsxNote.classList.toggle('error', Boolean(result.error));
    if (result.error) {
      xlsxNote.textContent = result.error;
      return;
    }
    const saved = `${name.replace(/\.[^.]*$/, '')}-codes.xlsx`;
    save(new Blob([result.bytes], {
      type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' }), saved);
    xlsxNote.textContent = fill(messages.workbookSaved, { file: saved });
  });
}

function start(engine) {
  const number = byId('number');
  const status = byId('status');
  const fields = bindCodes(engine.messages);
  buildTableHead(fields.titles);
  const batch = () => showBatch(engine, fields.titles.length);

  // One recalculation: after an incorrect number the codes keep their values.
  const recalculate = () => {
    const result = engine.recalculate(number.value, switches());
    status.textContent = result.status;
    result.hex.forEach((hex, row) => {
      fields.hex[row].value = hex;
      fields.dec[row].value = result.dec[row];
    });
  };

  number.addEventListener('input', recalculate);
  // A pasted text keeps only its first line.
  number.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain');
    const firstLine = engine.pastedText(text);
    if (firstLine === text) return;
    event.preventDefault();
    number.setRangeText(firstLine, number.selectionStart, number.selectionEnd, 'end');
    recalculate();
  });
  for (const id of Object.keys(SwitchBits)) {
    byId(id).addEventListener('change', () => {
      recalculate();
      batch();
    });
  }
  byId('batch').addEventListener('input', batch);

  const download = byId('download');
  download.addEventListener('click', () => {
    const bits = switches();
    const parts = [engine.csvHeader(), ...batchLines().map((line) => engine.csvRow(line, bits))];
    if (download.href.startsWith('blob:')) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(new Blob(parts, { type: 'text/csv' }));
  });

  bindList(engine);

  recalculate();
  batch();
  number.focus();
  number.select();
  performance.mark('first-codes');
  document.body.dataset.engine = 'ready';
}

// Without the engine there is no message table: this one text is the page's.
loadEngine().then(start, (error) => {
  byId('status').textContent = `The calculator could not start: ${error}`;
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js');
}

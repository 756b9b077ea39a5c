'use strict';
// The calculator page. Every result comes from our C++ engine, compiled to
// WebAssembly (engine.js and engine.wasm); this file only binds it to the
// page. Every edit of the number and every switch runs one recalculation, as
// in the window; the batch area gives a table and the console's CSV.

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
  };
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
  const { tableShowsFirst } = engine.messages;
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
    ? tableShowsFirst.replace('{shown}', TableLimit).replace('{total}', lines.length)
    : '';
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

  recalculate();
  batch();
  number.focus();
  number.select();
  performance.mark('first-codes');
  document.body.dataset.engine = 'ready';
}

loadEngine().then(start, (error) => {
  byId('status').textContent = `The calculator could not start: ${error}`;
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js');
}

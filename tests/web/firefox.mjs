// Drives Debian's Firefox ESR for the web page's tests through WebDriver BiDi,
// with puppeteer-core (which downloads no browser). Reads one command a line
// on standard input, as JSON, and answers each on standard output, one JSON
// line: {"value": ...} or {"error": "..."}. Commands, as browser.FirefoxPage
// sends them:
//   {"op": "goto", "url"}             navigates, once the page has loaded
//   {"op": "run", "body", "args"}     runs body as a function of args in the page;
//                                     answers its value (a promise's, awaited)
//   {"op": "type", "selector", "text"}  focuses the element (if it is not) and types
//   {"op": "key", "selector", "key"}  one key (a puppeteer key name), "SelectAll"
//                                     (Ctrl+A) or "Paste" (Ctrl+V)
//   {"op": "click", "selector"}       a mouse click at the element's centre
//   {"op": "upload", "selector", "path"}  the file input given the file at path
//   {"op": "viewport", "width", "height"}
// Usage: node firefox.mjs   (FIREFOX: the browser, default /usr/bin/firefox-esr)
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
  headless: !process.env.DISPLAY,
  protocolTimeout: 120000,
  // No update checks in a test profile; the clipboard readable without the
  // paste prompt (a test reads what Copy wrote).
  extraPrefsFirefox: {
    'app.update.auto': false,
    'browser.shell.checkDefaultBrowser': false,
    'dom.events.testing.asyncClipboard': true,
  },
});
// A tab of its own: the start tab does not get the focus.
const [start] = await browser.pages();
const page = await browser.newPage();
await start?.close();

async function focused(selector) {
  if (selector === null) return page.evaluateHandle(() => document.activeElement);
  const element = await page.$(selector);
  if (!element) throw new Error(`no element ${selector}`);
  const active = await element.evaluate((e) => e === document.activeElement);
  if (!active) await element.focus();
  return element;
}

const commands = {
  goto: ({ url }) => page.goto(url, { waitUntil: 'load' }).then(() => null),
  run: ({ body, args }) => page.evaluate(
    (source, values) => new Function(source).apply(null, values), body, args),
  type: async ({ selector, text }) => { await focused(selector); await page.keyboard.type(text); return null; },
  key: async ({ selector, key }) => {
    await focused(selector);
    const chord = { SelectAll: 'KeyA', Paste: 'KeyV' }[key];
    if (chord) {
      await page.keyboard.down('Control');
      await page.keyboard.press(chord);
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(key);
    }
    return null;
  },
  click: ({ selector }) => page.click(selector).then(() => null),
  upload: async ({ selector, path }) => {
    const input = await page.$(selector);
    if (!input) throw new Error(`no element ${selector}`);
    await input.uploadFile(path);
    return null;
  },
  viewport: ({ width, height }) => page.setViewport({ width, height }).then(() => null),
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  let answer;
  try {
    answer = { value: (await commands[command.op](command)) ?? null };
  } catch (error) {
    answer = { error: String(error && error.stack || error) };
  }
  process.stdout.write(`${JSON.stringify(answer)}\n`);
}
await browser.close();

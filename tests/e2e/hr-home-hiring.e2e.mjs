// End-to-end roads of HR home and hiring in the real app against the demo
// server: a leave request approved from HR home, a candidate dropped on Hired
// (the hint shows, nothing moves), and a candidate hired into a new employee.
import { assert, equal, must, quit, test } from "./support.mjs";
import { appAgainst, button, click, find, go, q, signInAndPick, startDemoServer } from "./screen.mjs";

const notice = (/** @type {string} */ text) => `//*[@role='status'][normalize-space(.)=${q(text)}]`;

test("hr home and hiring: a leave request approved from What needs you today", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/hr");
    const needs = "//section[@aria-label='What needs you today']";
    const ruth = `${needs}//li[.//strong[normalize-space(.)='Ruth Namubiru']]`;
    await find(app, ruth, 20000);
    await find(app, `${needs}//*[normalize-space(.)='3 things waiting on you']`, 10000);
    await click(app, `${ruth}${button("Approve")}`);
    await find(app, notice("Request approved."), 15000);
    const leave = must(server.state.leave.requests.find((l) => l.id === "lv-kla-001"), "Ruth's leave");
    equal([leave.status, leave.response_note], ["approved", "Approved"], "Ruth's leave after the answer");
    // the reload drops it from the queue
    await find(app, `${needs}//*[normalize-space(.)='2 things waiting on you']`, 15000);
    await find(app, "//*[@role='tab'][normalize-space(.)='Requests · 2']", 10000);
    await quit(app);
  } finally {
    await server.close();
  }
});

test("hr home and hiring: a candidate dropped on Hired only shows the hint, then is hired into a new employee", async () => {
  const server = await startDemoServer();
  try {
    const app = await appAgainst(server);
    await signInAndPick(app, server);
    await go(app, "/light/people/recruitment/roles/job-kla-001");
    const card = "//section[@aria-label='Offer']//li[.//a[normalize-space(.)='Patience Nabirye']]";
    await find(app, card, 20000);
    // the card dragged onto the Hired column, as a pointer drag delivers it
    await app.exec(
      `const at = (x) => document.evaluate(x, document, null, 9, null).singleNodeValue;
       const data = new DataTransfer();
       at(arguments[0]).dispatchEvent(new DragEvent("dragstart", { bubbles: true, dataTransfer: data }));
       const column = at("//section[@aria-label='Hired']");
       column.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true, dataTransfer: data }));
       column.dispatchEvent(new DragEvent("drop", { bubbles: true, cancelable: true, dataTransfer: data }));`,
      [card],
    );
    await find(app, notice("Hire Patience Nabirye from their page — an offer they sign, or Hire, puts them on the payroll."), 10000);
    const patience = () => must(server.state.hiring.candidates.find((c) => c.id === "cand-kla-005"), "Patience");
    equal(patience().stage, "offer", "Patience's stage after the drop");

    await click(app, `${card}//a[normalize-space(.)='Patience Nabirye']`);
    const hire = "//section[@aria-label='Hire Patience Nabirye now']";
    await find(app, hire, 20000);
    await click(app, `${hire}${button("Put them on the staff")}`);
    await app.waitFor(async () => /^\/light\/people\/emp-/.test(await app.exec("return location.pathname")), 20000);
    const employeeId = must(patience().employee_id, "Patience's employee id");
    const person = must(server.state.staff.employees.find((e) => e.id === employeeId), "the new employee");
    equal([person.full_name, person.role_title, person.default_amount_minor, person.employment_status], ["Patience Nabirye", "Shop assistant", 430000, "active"], "the new employee");
    equal(patience().stage, "hired", "Patience's stage after hiring");
    const steps = server.state.peopleToday.checklist.filter((c) => c.employee_id === employeeId).map((c) => c.title);
    equal(steps, ["Sign the contract", "Copy of their ID", "How they are paid", "Show them round"], "her joining steps");
    assert((await app.exec("return location.pathname")) === `/light/people/${employeeId}`, "her staff file opened");
    await find(app, "//*[normalize-space(.)='Patience Nabirye']", 20000);
    await quit(app);
  } finally {
    await server.close();
  }
});

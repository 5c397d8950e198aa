// Staff app access: who can sign in to the staff app, with which access level,
// modules and actions, and the e-mail reminders the staff get.
import { useCallback, useMemo, useState } from "react";
import { useAuthSession } from "@ui/shared/auth-session";
import { ConfirmDialog, type ConfirmRequest } from "@ui/shared/dialogs";
import type { MenuEntry } from "@ui/shared/menu-items";
import { PageLink } from "@ui/shared/page-link";
import { LoadError } from "@ui/shared/widgets";
import { PageHeader } from "@web/lib/page-frame/frame";
import { usePageData } from "@web/lib/page-frame/page-data";
import { businessId } from "@web/lib/page-kit/data";
import { ListTabs } from "@web/lib/page-kit/list-toolbar";
import { usePeopleActionRunner } from "@web/lib/page-kit/people-action-runner";
import { PeopleTabStrip } from "@web/lib/page-kit/people-tab-strip";
import {
  ACCESS_PATH,
  actionNotice,
  askFor,
  awaitingCount,
  bulkText,
  canSignIn,
  disabledNotice,
  enableBody,
  enableNotice,
  hasContact,
  inTab,
  matches,
  pageDetail,
  REMINDERS_PATH,
  savedNotice,
  tabLabels,
  type AccessAnswer,
  type AccessPerson,
  type BulkAction,
  type PersonAction,
  type ReminderSettings,
  type TabKey,
} from "./access-logic";
import { ACCESS, CARDS, EMPTY, PERSON_ACTIONS, REMINDERS } from "./access-texts";
import { bulkAccess, disableAccess, enableAccess, personAction, savePermissions, saveReminder } from "./api";
import { grantsToList, type GrantSet } from "./grants";
import { PeopleTable } from "./people-table";
import { PermissionsTab } from "./permissions-tab";
import { RemindersTab } from "./reminders-tab";
import { SignInDialog } from "./sign-in-dialog";
import "./access.css";
import { PageMessages } from "@web/lib/page-kit/page-messages";

// The access page takes no entry keys of its own.
export const ENTRY_KEYS = [] as const;

const TAB_ORDER: TabKey[] = ["everyone", "waiting", "permissions", "off", "reminders"];

function readAnswer(a: unknown): AccessAnswer {
  const x = (a ?? {}) as Partial<AccessAnswer>;
  return {
    people: Array.isArray(x.people) ? x.people : [],
    counts: x.counts ?? { active: 0, pending_invite: 0, never_signed_in: 0, suspended: 0, revoked: 0 },
    presets: Array.isArray(x.presets) ? x.presets : [],
    permissions: Array.isArray(x.permissions) ? x.permissions : [],
  };
}

export default function AccessPage() {
  const auth = useAuthSession({ requireBusiness: true });
  const token = auth.token;
  const scope = businessId(auth);
  const data = usePageData<unknown>(token && scope ? ACCESS_PATH : null, token, { scope });
  const [tab, setTab] = useState<TabKey>("everyone");
  const reminders = usePageData<ReminderSettings>(token && scope && tab === "reminders" ? REMINDERS_PATH : null, token, { scope });
  const a = useMemo(() => readAnswer(data.data), [data.data]);
  const reloadAll = useCallback(() => {
    data.reload();
    if (tab === "reminders") reminders.reload();
  }, [data, reminders, tab]);
  const runner = usePeopleActionRunner(reloadAll);
  const [search, setSearch] = useState("");
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const [permsFor, setPermsFor] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<ConfirmRequest | null>(null);
  const [signIn, setSignIn] = useState<AccessPerson | null>(null);

  if (!token) return null;
  const loaded = data.data !== null;
  const people = a.people;
  const now = new Date();
  const can = people.filter(canSignIn).length;
  const k = awaitingCount(a.counts);
  const off = a.counts.suspended + a.counts.revoked;
  const labels = tabLabels(people.length, k, off);

  const changeTab = (next: TabKey) => {
    setTab(next);
    setChosen(new Set());
  };
  const openPermissions = (p: AccessPerson) => {
    setPermsFor(p.employee_id);
    changeTab("permissions");
  };

  const switchOn = (p: AccessPerson) => {
    if (!hasContact(p)) {
      runner.setError(null);
      setSignIn(p);
      return;
    }
    void runner.run(`on:${p.employee_id}`, () => enableAccess(p.employee_id, enableBody(p)), (ans) => enableNotice(p.employee_name, ans));
  };
  const toggle = (p: AccessPerson) => {
    if (canSignIn(p)) void runner.run(`off:${p.employee_id}`, () => disableAccess(p.employee_id), disabledNotice(p.employee_name));
    else switchOn(p);
  };
  const ask = (action: PersonAction, p: AccessPerson) => {
    const q = askFor(action, p);
    setConfirm({
      title: q.title,
      message: q.detail,
      confirmLabel: q.confirm,
      tone: q.danger ? "danger" : "default",
      onConfirm: () => runner.run(`${action}:${p.employee_id}`, () => personAction(p.employee_id, action), (ans) => actionNotice(action, p.employee_name, ans)),
    });
  };
  const menuFor = (p: AccessPerson): MenuEntry[] => {
    const item = (label: readonly [string, string], onSelect: () => void, danger = false): MenuEntry => ({ kind: "item", label: label[0], hint: label[1], danger, onSelect });
    return [
      ...(canSignIn(p) ? [item(PERSON_ACTIONS.send, () => ask("send-login", p))] : []),
      ...(p.account_exclusive
        ? [item(PERSON_ACTIONS.reset, () => ask("reset-login", p)), item(PERSON_ACTIONS.signOut, () => ask("sign-out", p))]
        : [{ kind: "heading", label: PERSON_ACTIONS.shared(p.employee_name) } as MenuEntry]),
      item(PERSON_ACTIONS.permissions, () => openPermissions(p)),
      ...(p.status !== "revoked" ? [{ kind: "separator" } as MenuEntry, item(PERSON_ACTIONS.remove, () => ask("remove", p), true)] : []),
    ];
  };
  const bulk = (action: BulkAction, preset: string) => {
    const ids = [...chosen];
    void runner.run(`bulk:${action}`, () => bulkAccess(ids, action, preset), (ans) => bulkText(action, ans)).then((done) => {
      if (done) setChosen(new Set());
    });
  };
  const save = (p: AccessPerson, grants: GrantSet) =>
    void runner.run(`perm:${p.employee_id}`, () => savePermissions(p.employee_id, grantsToList(grants)), (ans) => savedNotice(p.employee_name, ans?.preset_label));
  const saveSetting = (change: Partial<ReminderSettings>) => void runner.run("reminders", () => saveReminder(change), REMINDERS.saved, REMINDERS.failed);

  const listed = people.filter((p) => inTab(p, tab));
  const shown = listed.filter((p) => matches(p, search));
  const empty = listed.length === 0 && tab === "waiting" ? EMPTY.waiting : listed.length === 0 && tab === "off" ? EMPTY.off : EMPTY.none;
  const cards: Array<[TabKey, { title: string; note: string }, string]> = [
    ["everyone", CARDS.canSignIn, `${can} / ${people.length}`],
    ["waiting", CARDS.waiting, String(k)],
    ["permissions", CARDS.presets, `${a.presets.length} levels`],
    ["off", CARDS.off, String(off)],
  ];

  return (
    <PageHeader title={ACCESS.title} subtitle={loaded ? pageDetail(people, a.counts) : ACCESS.emptyDetail}>
      <PeopleTabStrip current="/light/people/access" />
      <div className="vek-row vek-acc-links">
        <PageLink href="/employee">{ACCESS.companionLink}</PageLink>
        <PageLink href="/employee/team">{ACCESS.hubLink}</PageLink>
      </div>
      <LoadError error={data.error} isAuthError={data.isAuthError} onRetry={data.reload} stale={loaded} what={ACCESS.loadWhat} />
      {!loaded ? (
        data.isLoading ? <p className="vek-muted">{ACCESS.loading}</p> : null
      ) : (
        <>
          <div className="vek-acc-cards">
            {cards.map(([key, card, figure]) => (
              <button key={key} type="button" className="vek-acc-card" onClick={() => changeTab(key)}>
                <span>{card.title}</span>
                <strong>{figure}</strong>
                <span className="vek-muted">{card.note}</span>
              </button>
            ))}
          </div>
          <ListTabs tabs={TAB_ORDER.map((key) => ({ key, label: labels[key] }))} value={tab} onChange={changeTab} />
          <PageMessages error={signIn ? null : runner.error} notice={runner.notice} faded={runner.faded} errorClass="vek-acc-error" />
          {tab === "permissions" ? (
            <PermissionsTab people={people} presets={a.presets} modules={a.permissions} chosen={permsFor} busy={runner.busy !== null} onChoose={setPermsFor} onSwitchOn={switchOn} onSave={save} />
          ) : tab === "reminders" ? (
            <RemindersTab settings={reminders.data} busy={runner.busy !== null} onChange={saveSetting} />
          ) : (
            <>
              <PeopleTable
                people={shown}
                empty={empty}
                noPeople={people.length === 0}
                presets={a.presets}
                chosen={chosen}
                busy={runner.busy !== null}
                now={now}
                search={search}
                onSearch={setSearch}
                onChoose={(ids, on) =>
                  setChosen((was) => {
                    const next = new Set(was);
                    for (const id of ids) {
                      if (on) next.add(id);
                      else next.delete(id);
                    }
                    return next;
                  })
                }
                onClear={() => setChosen(new Set())}
                onSwitch={toggle}
                onPermissions={openPermissions}
                menuFor={menuFor}
                onBulk={bulk}
              />
              {tab === "everyone" ? <p className="vek-muted vek-acc-foot">{ACCESS.footnote}</p> : null}
            </>
          )}
        </>
      )}
      <ConfirmDialog request={confirm} onClose={() => setConfirm(null)} />
      {signIn ? (
        <SignInDialog
          name={signIn.employee_name}
          busy={runner.busy !== null}
          error={runner.error}
          onClose={() => setSignIn(null)}
          onSend={(body) =>
            void runner.run(`on:${signIn.employee_id}`, () => enableAccess(signIn.employee_id, body), (ans) => enableNotice(signIn.employee_name, ans)).then((done) => {
              if (done) setSignIn(null);
            })
          }
        />
      ) : null}
    </PageHeader>
  );
}

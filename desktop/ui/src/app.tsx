// The application root. Screens join here as they are built.
export function App() {
  return (
    <main>
      <h1>VEK Desktop</h1>
    </main>
  );
}
